// The 31 curves against the table's formulas, evaluated independently in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "kit/tween/Ease.h"

using Vantor::Ease;

namespace {

// Writes each easing curve a second time, in double precision, and compares the kit's results with
// it. The table of curves is the parameter list of one test suite, so each check there runs once
// per curve and reports it by name. Results are taken from GetFunction, Interpolate and Evaluate,
// which must agree with the formulas and so with one another. Two plain tests guard the table
// itself and the handling of values outside the enum.
constexpr double PI = std::numbers::pi;
// The angle of the elastic curves. 13π/2 is three full turns and a quarter, so its sine is 1:
// ElasticIn ends at 1 × 2^0 = 1, and ElasticOut starts at -1 + 1 = 0.
constexpr double W = 13 * PI / 2;

// Four parabolas that meet at 1. At p = 4/11 the first gives 121 × 16/121 / 16 = 1, and the second
// starts from the same value. The divisions need their 4.0 and 17.0, since 4 / 11 in integers
// would be 0.
double BounceOutRef(double p) {
    if (p < 4.0 / 11) return 121 * p * p / 16;
    if (p < 8.0 / 11) return 363 * p * p / 40 - 99 * p / 10 + 17.0 / 5;
    if (p < 9.0 / 10) return 4356 * p * p / 361 - 35442 * p / 1805 + 16061.0 / 1805;
    return 54 * p * p / 5 - 513 * p / 25 + 268.0 / 25;
}
// BounceOut turned about the centre of the unit square: at p = 0 it gives 1 - BounceOut(1) = 0.
double BounceInRef(double p) {
    return 1 - BounceOutRef(1 - p);
}

struct Curve {
    Ease::Type type;
    // Also the suffix of the generated test names, so it must be unique in the table and hold
    // nothing but letters, digits or underscores.
    const char* name;
    // A std::function, because the table stores both lambdas and the two plain bounce functions.
    std::function<double(double)> f;
};

// The entries stand in the order of the enum's values, which TableHasEveryTypeInValueOrder checks;
// a new type has to be added at its own place.
const Curve CURVES[] = {
    {Ease::Type::Linear, "Linear", [](double p) { return p; }},
    {Ease::Type::QuadIn, "QuadIn", [](double p) { return p * p; }},
    {Ease::Type::QuadOut, "QuadOut", [](double p) { return -p * (p - 2); }},
    {Ease::Type::QuadOutIn, "QuadOutIn",
     [](double p) { return p < 0.5 ? 2 * p * p : -2 * p * p + 4 * p - 1; }},
    {Ease::Type::CubicIn, "CubicIn", [](double p) { return std::pow(p, 3); }},
    {Ease::Type::CubicOut, "CubicOut", [](double p) { return std::pow(p - 1, 3) + 1; }},
    {Ease::Type::CubicInOut, "CubicInOut",
     [](double p) { return p < 0.5 ? 4 * std::pow(p, 3) : 0.5 * std::pow(2 * p - 2, 3) + 1; }},
    {Ease::Type::QuartIn, "QuartIn", [](double p) { return std::pow(p, 4); }},
    {Ease::Type::QuartOut, "QuartOut", [](double p) { return std::pow(p - 1, 3) * (1 - p) + 1; }},
    {Ease::Type::QuartInOut, "QuartInOut",
     [](double p) { return p < 0.5 ? 8 * std::pow(p, 4) : -8 * std::pow(p - 1, 4) + 1; }},
    {Ease::Type::QuintIn, "QuintIn", [](double p) { return std::pow(p, 5); }},
    {Ease::Type::QuintOut, "QuintOut", [](double p) { return std::pow(p - 1, 5) + 1; }},
    {Ease::Type::QuintInOut, "QuintInOut",
     [](double p) { return p < 0.5 ? 16 * std::pow(p, 5) : 0.5 * std::pow(2 * p - 2, 5) + 1; }},
    {Ease::Type::SineIn, "SineIn", [](double p) { return std::sin((p - 1) * PI / 2) + 1; }},
    {Ease::Type::SineOut, "SineOut", [](double p) { return std::sin(p * PI / 2); }},
    {Ease::Type::SineInOut, "SineInOut", [](double p) { return 0.5 * (1 - std::cos(p * PI)); }},
    {Ease::Type::CircIn, "CircIn", [](double p) { return 1 - std::sqrt(1 - p * p); }},
    {Ease::Type::CircOut, "CircOut", [](double p) { return std::sqrt((2 - p) * p); }},
    {Ease::Type::CircInOut, "CircInOut",
     [](double p) {
         // The halves meet at 0.5: at p = 0.5 both roots are of 0, so either side gives 0.5.
         return p < 0.5 ? 0.5 * (1 - std::sqrt(1 - 4 * p * p))
                        : 0.5 * (std::sqrt(-(2 * p - 3) * (2 * p - 1)) + 1);
     }},
    {Ease::Type::ExpoIn, "ExpoIn", [](double p) { return p == 0 ? 0 : std::pow(2, 10 * (p - 1)); }},
    {Ease::Type::ExpoOut, "ExpoOut",
     [](double p) { return p == 1 ? 1 : 1 - std::pow(2, -10 * p); }},
    {Ease::Type::ExpoInOut, "ExpoInOut",
     [](double p) {
         // The powers do not reach the ends: at p = 0 the first half would give 0.5 × 2^-10, about
         // 0.0005, far more than the tolerance of 1e-5. The ends are therefore returned as they
         // are.
         if (p == 0 || p == 1) return p;
         return p < 0.5 ? 0.5 * std::pow(2, 20 * p - 10) : 1 - 0.5 * std::pow(2, 10 - 20 * p);
     }},
    {Ease::Type::ElasticIn, "ElasticIn",
     [](double p) { return std::sin(W * p) * std::pow(2, 10 * (p - 1)); }},
    {Ease::Type::ElasticOut, "ElasticOut",
     [](double p) { return std::sin(-W * (p + 1)) * std::pow(2, -10 * p) + 1; }},
    {Ease::Type::ElastinInOut, "ElastinInOut",
     [](double p) {
         // Both halves give 0.5 at the middle: the first is 0.5 × 1 × 1, the second 0.5 × (-1 +
         // 2).
         return p < 0.5 ? 0.5 * std::sin(W * 2 * p) * std::pow(2, 10 * (2 * p - 1))
                        : 0.5 * (std::sin(-W * 2 * p) * std::pow(2, -10 * (2 * p - 1)) + 2);
     }},
    {Ease::Type::BackIn, "BackIn", [](double p) { return p * p * p - p * std::sin(p * PI); }},
    {Ease::Type::BackOut, "BackOut",
     [](double p) {
         // BackIn run backwards: f falls from 1 to 0 as p rises, and the result is taken from 1.
         const double f = 1 - p;
         return 1 - (f * f * f - f * std::sin(f * PI));
     }},
    {Ease::Type::BackInOut, "BackInOut",
     [](double p) {
         if (p < 0.5) {
             // Squeezes a whole BackIn into the first half. At p = 0.25, f is 0.5 and the result
             // is 0.5 × (0.125 - 0.5) = -0.1875, so the curve dips below 0.
             const double f = 2 * p;
             return 0.5 * (f * f * f - f * std::sin(f * PI));
         }
         // Runs from 1 down to 0 over the second half. At p = 0.75, f is 0.5 and the result is 0.5
         // × 1.375 + 0.5 = 1.1875, past the end value.
         const double f = 1 - (2 * p - 1);
         return 0.5 * (1 - (f * f * f - f * std::sin(f * PI))) + 0.5;
     }},
    {Ease::Type::BounceIn, "BounceIn", BounceInRef},
    {Ease::Type::BounceOut, "BounceOut", BounceOutRef},
    {Ease::Type::BounceInOut, "BounceInOut",
     [](double p) {
         return p < 0.5 ? 0.5 * BounceInRef(2 * p) : 0.5 * BounceOutRef(2 * p - 1) + 0.5;
     }},
};

class EaseTable : public testing::TestWithParam<Curve> {};

TEST_P(EaseTable, MatchesFormulaAtQuarterPoints) {
    const Curve& curve = GetParam();
    const Ease::EaseFunction f = Ease::GetFunction(curve.type);
    // These five points are exact in float as well as in double, so the cast adds no error to the
    // comparison.
    for (double p : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const double expected = curve.f(p);
        EXPECT_NEAR(f(static_cast<float>(p)), expected, 1e-5) << curve.name << " at " << p;
        EXPECT_NEAR(Ease::Interpolate(static_cast<float>(p), curve.type), expected, 1e-5)
            << curve.name << " at " << p;
    }
}

// The switch the tween step uses and the function table are one set of curves: at 1,000 points
// across [0, 1] (and the ends) they agree within 1e-6, and both follow the formula.
TEST_P(EaseTable, TheSwitchAndTheFunctionAgreeAcrossTheRange) {
    const Curve& curve = GetParam();
    const Ease::EaseFunction f = Ease::GetFunction(curve.type);
    for (int i = 0; i <= 1000; ++i) {
        const float p = static_cast<float>(i) / 1000.0f;
        const float viaSwitch = Ease::Evaluate(curve.type, p);
        // The two float routes are held to a closer limit than the double formula below, which
        // also shows their rounding. ASSERT stops at the first bad point instead of reporting up
        // to a thousand.
        ASSERT_NEAR(viaSwitch, f(p), 1e-6) << curve.name << " at " << p;
        ASSERT_NEAR(viaSwitch, curve.f(p), 1e-5) << curve.name << " at " << p;
    }
}

TEST_P(EaseTable, StartsAtZeroAndEndsAtOne) {
    // Compared with 0 and 1 themselves and not with the table, so a mistake made in both the kit
    // and the reference formula would still show at the ends.
    const Ease::EaseFunction f = Ease::GetFunction(GetParam().type);
    EXPECT_NEAR(f(0), 0, 1e-5) << GetParam().name;
    EXPECT_NEAR(f(1), 1, 1e-5) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseTable, testing::ValuesIn(CURVES),
                         [](const testing::TestParamInfo<Curve>& info) {
                             return std::string(info.param.name);
                         });

TEST(Ease, TableHasEveryTypeInValueOrder) {
    // Must pass before the loop runs, because the loop indexes CURVES up to TYPE_COUNT.
    ASSERT_EQ(std::size(CURVES), static_cast<size_t>(Ease::TYPE_COUNT));
    for (int i = 0; i < Ease::TYPE_COUNT; ++i) EXPECT_EQ(static_cast<int>(CURVES[i].type), i);
}

TEST(Ease, UnknownTypeIsLinear) {
    // One value below the range, the first one past the last type (the 31 types are 0 to 30) and
    // one far beyond. The function table and the switch must each fall back to linear.
    for (int value : {-1, 31, 1000}) {
        const auto f = Ease::GetFunction(static_cast<Ease::Type>(value));
        EXPECT_FLOAT_EQ(f(0.3f), 0.3f) << value;
        EXPECT_FLOAT_EQ(Ease::Evaluate(static_cast<Ease::Type>(value), 0.3f), 0.3f) << value;
    }
}

}  // namespace
