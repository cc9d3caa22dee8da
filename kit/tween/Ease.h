// Ease: the 31 easing curves of the tween engine. A curve maps progress p in [0, 1] to the
// interpolation factor; GetFunction hands out a plain function pointer so a case can call its
// curve every step without allocating.
#pragma once

namespace Vantor {

class Ease {
public:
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
    static constexpr int TYPE_COUNT = 31;

    using EaseFunction = float (*)(float);

    // The curve of a type; any value outside the table yields the linear curve.
    static EaseFunction GetFunction(Type type);
    static float Interpolate(float p, Type type) { return GetFunction(type)(p); }
};

}  // namespace Vantor
