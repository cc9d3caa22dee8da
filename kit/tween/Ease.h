// Ease: the 31 easing curves of the tween engine. A curve maps progress p in [0, 1] to the
// interpolation factor; GetFunction hands out a plain function pointer so a case can call its
// curve every step without allocating (one function per curve for the whole program: the
// curves are inline, their addresses the same in every library), and Evaluate picks the same curve by a switch that the
// tween step inlines (no call through a pointer per case).
#pragma once

#include <cmath>
#include <numbers>

namespace Vantor {

// The curves themselves; Ease::GetFunction and Ease::Evaluate are the ways in.
namespace ease_curves {

// These are float approximations, so curves built on the sine may miss 0 or 1 by a rounding error
// at their ends; a tween case applies its exact end value through DefaultComplete instead.
constexpr float PI = std::numbers::pi_v<float>;
constexpr float HALF_PI = PI / 2;
// Elastic curves oscillate at 13π/2; Back has no overshoot constant.
constexpr float ELASTIC = 13 * PI / 2;

inline float Linear(float p) {
    return p;
}
inline float QuadIn(float p) {
    return p * p;
}
inline float QuadOut(float p) {
    return -(p * (p - 2));
}
inline float QuadOutIn(float p) {
    return p < 0.5f ? 2 * p * p : -2 * p * p + 4 * p - 1;
}
inline float CubicIn(float p) {
    return p * p * p;
}
inline float CubicOut(float p) {
    const float q = p - 1;
    return q * q * q + 1;
}
inline float CubicInOut(float p) {
    if (p < 0.5f) return 4 * p * p * p;
    // f runs from -1 to 0 over the second half, so its cube does too, and the curve joins the
    // first half at 0.5: p = 0.75 gives f = -0.5 and 0.9375.
    const float f = 2 * p - 2;
    return 0.5f * f * f * f + 1;
}
inline float QuartIn(float p) {
    return p * p * p * p;
}
inline float QuartOut(float p) {
    const float q = p - 1;
    return q * q * q * (1 - p) + 1;
}
inline float QuartInOut(float p) {
    if (p < 0.5f) return 8 * p * p * p * p;
    const float q = p - 1;
    // An even power loses the sign of q, hence the factor -8 where the cubic and quintic curves
    // add their term: p = 0.75 gives 1 - 8 / 256 = 0.96875.
    return -8 * q * q * q * q + 1;
}
inline float QuintIn(float p) {
    return p * p * p * p * p;
}
inline float QuintOut(float p) {
    const float q = p - 1;
    return q * q * q * q * q + 1;
}
inline float QuintInOut(float p) {
    if (p < 0.5f) return 16 * p * p * p * p * p;
    const float f = 2 * p - 2;
    return 0.5f * f * f * f * f * f + 1;
}
inline float SineIn(float p) {
    return std::sin((p - 1) * HALF_PI) + 1;
}
inline float SineOut(float p) {
    return std::sin(p * HALF_PI);
}
inline float SineInOut(float p) {
    return 0.5f * (1 - std::cos(p * PI));
}
inline float CircIn(float p) {
    // A quarter circle: p = 0.6 gives 1 - 0.8 = 0.2. Progress above 1 makes the root's argument
    // negative and the result NaN, so p has to be in range before the call.
    return 1 - std::sqrt(1 - p * p);
}
inline float CircOut(float p) {
    return std::sqrt((2 - p) * p);
}
inline float CircInOut(float p) {
    if (p < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * (p * p)));
    return 0.5f * (std::sqrt(-((2 * p) - 3) * ((2 * p) - 1)) + 1);
}
inline float ExpoIn(float p) {
    return p == 0.0f ? p : std::exp2(10 * (p - 1));
}
inline float ExpoOut(float p) {
    return p == 1.0f ? p : 1 - std::exp2(-10 * p);
}
inline float ExpoInOut(float p) {
    // Both ends are returned as they are, since the formulas below would give about 0.0005 and
    // 0.9995 there.
    if (p == 0.0f || p == 1.0f) return p;
    if (p < 0.5f) return 0.5f * std::exp2((20 * p) - 10);
    return -0.5f * std::exp2((-20 * p) + 10) + 1;
}
inline float ElasticIn(float p) {
    // At p = 1 the sine is 1, because 13π/2 is three full turns and a quarter, and the power is 1
    // too. Before that the swings grow and also go below 0, to about -0.23 at p = 0.9.
    return std::sin(ELASTIC * p) * std::exp2(10 * (p - 1));
}
inline float ElasticOut(float p) {
    return std::sin(-ELASTIC * (p + 1)) * std::exp2(-10 * p) + 1;
}
inline float ElastinInOut(float p) {
    if (p < 0.5f) return 0.5f * std::sin(ELASTIC * (2 * p)) * std::exp2(10 * ((2 * p) - 1));
    // At p = 0.5 the sine is -1 and the power 1, so this half starts at 0.5 * (-1 + 2) = 0.5,
    // where the first half ends.
    return 0.5f * (std::sin(-ELASTIC * (2 * p)) * std::exp2(-10 * (2 * p - 1)) + 2);
}
inline float BackIn(float p) {
    return p * p * p - p * std::sin(p * PI);
}
inline float BackOut(float p) {
    // Runs BackIn backwards, so the curve passes the target before it settles: p = 0.5 gives 1 +
    // 0.375 = 1.375.
    const float f = 1 - p;
    return 1 - (f * f * f - f * std::sin(f * PI));
}
inline float BackInOut(float p) {
    if (p < 0.5f) {
        const float f = 2 * p;
        return 0.5f * (f * f * f - f * std::sin(f * PI));
    }
    const float f = 1 - (2 * p - 1);
    return 0.5f * (1 - (f * f * f - f * std::sin(f * PI))) + 0.5f;
}
// Four parabolas that meet at the value 1, at p = 4/11, 8/11 and 9/10. Between the meeting points
// the curve dips to 0.7, about 0.91 and about 0.97, each rebound smaller than the last. The
// coefficients are matched to these limits, so changing one without the other makes the curve
// jump.
inline float BounceOut(float p) {
    if (p < 4 / 11.0f) return (121 * p * p) / 16.0f;
    if (p < 8 / 11.0f) return (363 / 40.0f * p * p) - (99 / 10.0f * p) + 17 / 5.0f;
    if (p < 9 / 10.0f) return (4356 / 361.0f * p * p) - (35442 / 1805.0f * p) + 16061 / 1805.0f;
    return (54 / 5.0f * p * p) - (513 / 25.0f * p) + 268 / 25.0f;
}
inline float BounceIn(float p) {
    return 1 - BounceOut(1 - p);
}
inline float BounceInOut(float p) {
    if (p < 0.5f) return 0.5f * BounceIn(p * 2);
    return 0.5f * BounceOut(p * 2 - 1) + 0.5f;
}

}  // namespace ease_curves

class Ease {
public:
    // The numbers are indexes into FUNCTIONS, and a tween case stores them in one byte, so they
    // must run from 0 without gaps.
    enum class Type {
        Linear = 0,
        QuadIn = 1,
        QuadOut = 2,
        QuadOutIn = 3,
        CubicIn = 4,
        CubicOut = 5,
        CubicInOut = 6,
        QuartIn = 7,
        QuartOut = 8,
        QuartInOut = 9,
        QuintIn = 10,
        QuintOut = 11,
        QuintInOut = 12,
        SineIn = 13,
        SineOut = 14,
        SineInOut = 15,
        CircIn = 16,
        CircOut = 17,
        CircInOut = 18,
        ExpoIn = 19,
        ExpoOut = 20,
        ExpoInOut = 21,
        ElasticIn = 22,
        ElasticOut = 23,
        ElastinInOut = 24,
        BackIn = 25,
        BackOut = 26,
        BackInOut = 27,
        BounceIn = 28,
        BounceOut = 29,
        BounceInOut = 30,
    };
    // Must equal the number of enumerators, as it sizes the table and bounds the lookup. Too large
    // a value would leave null pointers at the table's end.
    static constexpr int TYPE_COUNT = 31;

    using EaseFunction = float (*)(float);

    // The curve of a type; any value outside the table yields the linear curve.
    static EaseFunction GetFunction(Type type) {
        const int index = static_cast<int>(type);
        return index >= 0 && index < TYPE_COUNT ? FUNCTIONS[index] : ease_curves::Linear;
    }
    // Takes the progress first, unlike Evaluate, which takes the type first.
    static float Interpolate(float p, Type type) { return GetFunction(type)(p); }
    // The same curve, chosen by a switch (the same arithmetic as GetFunction's).
    static float Evaluate(Type type, float p);

private:
    // TweenCase::Eased compares its function with the entry for its type to see whether Evaluate
    // may stand in for the call, so the table and the switch must give the same curve for a type.
    static constexpr EaseFunction FUNCTIONS[TYPE_COUNT] = {
        ease_curves::Linear,     ease_curves::QuadIn,       ease_curves::QuadOut,
        ease_curves::QuadOutIn,  ease_curves::CubicIn,      ease_curves::CubicOut,
        ease_curves::CubicInOut, ease_curves::QuartIn,      ease_curves::QuartOut,
        ease_curves::QuartInOut, ease_curves::QuintIn,      ease_curves::QuintOut,
        ease_curves::QuintInOut, ease_curves::SineIn,       ease_curves::SineOut,
        ease_curves::SineInOut,  ease_curves::CircIn,       ease_curves::CircOut,
        ease_curves::CircInOut,  ease_curves::ExpoIn,       ease_curves::ExpoOut,
        ease_curves::ExpoInOut,  ease_curves::ElasticIn,    ease_curves::ElasticOut,
        ease_curves::ElastinInOut, ease_curves::BackIn,     ease_curves::BackOut,
        ease_curves::BackInOut,  ease_curves::BounceIn,     ease_curves::BounceOut,
        ease_curves::BounceInOut,
    };
};

[[gnu::always_inline]] inline float Ease::Evaluate(Type type, float p) {
    using namespace ease_curves;
    switch (type) {
        case Type::Linear: return Linear(p);
        case Type::QuadIn: return QuadIn(p);
        case Type::QuadOut: return QuadOut(p);
        case Type::QuadOutIn: return QuadOutIn(p);
        case Type::CubicIn: return CubicIn(p);
        case Type::CubicOut: return CubicOut(p);
        case Type::CubicInOut: return CubicInOut(p);
        case Type::QuartIn: return QuartIn(p);
        case Type::QuartOut: return QuartOut(p);
        case Type::QuartInOut: return QuartInOut(p);
        case Type::QuintIn: return QuintIn(p);
        case Type::QuintOut: return QuintOut(p);
        case Type::QuintInOut: return QuintInOut(p);
        case Type::SineIn: return SineIn(p);
        case Type::SineOut: return SineOut(p);
        case Type::SineInOut: return SineInOut(p);
        case Type::CircIn: return CircIn(p);
        case Type::CircOut: return CircOut(p);
        case Type::CircInOut: return CircInOut(p);
        case Type::ExpoIn: return ExpoIn(p);
        case Type::ExpoOut: return ExpoOut(p);
        case Type::ExpoInOut: return ExpoInOut(p);
        case Type::ElasticIn: return ElasticIn(p);
        case Type::ElasticOut: return ElasticOut(p);
        case Type::ElastinInOut: return ElastinInOut(p);
        case Type::BackIn: return BackIn(p);
        case Type::BackOut: return BackOut(p);
        case Type::BackInOut: return BackInOut(p);
        case Type::BounceIn: return BounceIn(p);
        case Type::BounceOut: return BounceOut(p);
        case Type::BounceInOut: return BounceInOut(p);
    }
    // Reached only for a number without a case above; GetFunction gives the same straight line for
    // values outside the table.
    return Linear(p);
}

}  // namespace Vantor
