/*
 * Computes the easing curves and finds one by its type. Each curve is a pure function that takes
 * progress from 0 to 1 and returns a factor that starts at about 0 and ends at about 1; the
 * elastic and back curves leave that range on the way. The table lists them in the order of
 * Ease::Type, and the lookup uses the type's number as its index.
 */
#include "kit/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Vantor {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float HALF_PI = PI / 2;
// Elastic curves oscillate at 13π/2; Back has no overshoot constant.
constexpr float ELASTIC = 13 * PI / 2;

float Linear(float p) {
    return p;
}
float QuadIn(float p) {
    return p * p;
}
float QuadOut(float p) {
    return -(p * (p - 2));
}
// Slow at both ends and fastest in the middle: 0.25 gives 0.125 and 0.75 gives 0.875, and the
// halves meet at 0.5.
float QuadOutIn(float p) {
    return p < 0.5f ? 2 * p * p : -2 * p * p + 4 * p - 1;
}
float CubicIn(float p) {
    return p * p * p;
}
float CubicOut(float p) {
    const float q = p - 1;
    return q * q * q + 1;
}
float CubicInOut(float p) {
    if (p < 0.5f) return 4 * p * p * p;
    const float f = 2 * p - 2;
    return 0.5f * f * f * f + 1;
}
float QuartIn(float p) {
    return p * p * p * p;
}
float QuartOut(float p) {
    const float q = p - 1;
    // 1 - p is -q, so the product is minus the fourth power of q: p = 0.5 gives 1 - 0.0625 =
    // 0.9375.
    return q * q * q * (1 - p) + 1;
}
float QuartInOut(float p) {
    if (p < 0.5f) return 8 * p * p * p * p;
    const float q = p - 1;
    return -8 * q * q * q * q + 1;
}
float QuintIn(float p) {
    return p * p * p * p * p;
}
float QuintOut(float p) {
    const float q = p - 1;
    return q * q * q * q * q + 1;
}
float QuintInOut(float p) {
    if (p < 0.5f) return 16 * p * p * p * p * p;
    const float f = 2 * p - 2;
    return 0.5f * f * f * f * f * f + 1;
}
float SineIn(float p) {
    return std::sin((p - 1) * HALF_PI) + 1;
}
float SineOut(float p) {
    return std::sin(p * HALF_PI);
}
float SineInOut(float p) {
    return 0.5f * (1 - std::cos(p * PI));
}
float CircIn(float p) {
    return 1 - std::sqrt(1 - p * p);
}
float CircOut(float p) {
    return std::sqrt((2 - p) * p);
}
float CircInOut(float p) {
    if (p < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * (p * p)));
    return 0.5f * (std::sqrt(-((2 * p) - 3) * ((2 * p) - 1)) + 1);
}
float ExpoIn(float p) {
    // The power alone would give about 0.001 at the start, so 0 is returned as it is.
    return p == 0.0f ? p : std::exp2(10 * (p - 1));
}
float ExpoOut(float p) {
    return p == 1.0f ? p : 1 - std::exp2(-10 * p);
}
float ExpoInOut(float p) {
    if (p == 0.0f || p == 1.0f) return p;
    if (p < 0.5f) return 0.5f * std::exp2((20 * p) - 10);
    return -0.5f * std::exp2((-20 * p) + 10) + 1;
}
float ElasticIn(float p) {
    return std::sin(ELASTIC * p) * std::exp2(10 * (p - 1));
}
float ElasticOut(float p) {
    // Adding 1 to p puts the sine at -1 when p is 0, which cancels the final + 1 and starts the
    // curve at 0.
    return std::sin(-ELASTIC * (p + 1)) * std::exp2(-10 * p) + 1;
}
float ElastinInOut(float p) {
    if (p < 0.5f) return 0.5f * std::sin(ELASTIC * (2 * p)) * std::exp2(10 * ((2 * p) - 1));
    return 0.5f * (std::sin(-ELASTIC * (2 * p)) * std::exp2(-10 * (2 * p - 1)) + 2);
}
float BackIn(float p) {
    // Dips below 0 first: p = 0.5 gives 0.125 - 0.5 = -0.375.
    return p * p * p - p * std::sin(p * PI);
}
float BackOut(float p) {
    const float f = 1 - p;
    return 1 - (f * f * f - f * std::sin(f * PI));
}
float BackInOut(float p) {
    if (p < 0.5f) {
        const float f = 2 * p;
        return 0.5f * (f * f * f - f * std::sin(f * PI));
    }
    const float f = 1 - (2 * p - 1);
    return 0.5f * (1 - (f * f * f - f * std::sin(f * PI))) + 0.5f;
}
float BounceOut(float p) {
    // The first arc is the fall: p = 0.2 gives 121 * 0.04 / 16 = 0.3025, and at 4/11 it reaches 1.
    if (p < 4 / 11.0f) return (121 * p * p) / 16.0f;
    if (p < 8 / 11.0f) return (363 / 40.0f * p * p) - (99 / 10.0f * p) + 17 / 5.0f;
    if (p < 9 / 10.0f) return (4356 / 361.0f * p * p) - (35442 / 1805.0f * p) + 16061 / 1805.0f;
    return (54 / 5.0f * p * p) - (513 / 25.0f * p) + 268 / 25.0f;
}
float BounceIn(float p) {
    return 1 - BounceOut(1 - p);
}
float BounceInOut(float p) {
    if (p < 0.5f) return 0.5f * BounceIn(p * 2);
    return 0.5f * BounceOut(p * 2 - 1) + 0.5f;
}

constexpr Ease::EaseFunction FUNCTIONS[Ease::TYPE_COUNT] = {
    Linear,       QuadIn,     QuadOut,   QuadOutIn, CubicIn,    CubicOut,  CubicInOut,  QuartIn,
    QuartOut,     QuartInOut, QuintIn,   QuintOut,  QuintInOut, SineIn,    SineOut,     SineInOut,
    CircIn,       CircOut,    CircInOut, ExpoIn,    ExpoOut,    ExpoInOut, ElasticIn,   ElasticOut,
    ElastinInOut, BackIn,     BackOut,   BackInOut, BounceIn,   BounceOut, BounceInOut,
};

}  // namespace

Ease::EaseFunction Ease::GetFunction(Type type) {
    const int index = static_cast<int>(type);
    // A number outside 0 to 30, such as 31, would read past the table, so it gets the straight
    // line.
    if (index < 0 || index >= TYPE_COUNT) return Linear;
    return FUNCTIONS[index];
}

}  // namespace Vantor
