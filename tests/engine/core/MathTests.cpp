// The world convention: yaw formula, Euler order and read-back, approximate equality and
// rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/core/MathUtil.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(tol))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Same rotation: the three axes land within tol of each other (a quaternion dot product is
// too blunt to see a tenth of a degree).
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float tol = 1e-4f) {
    for (const Vec3 axis : {math::kRight, math::kUp, math::kForward}) {
        const Vec3 pa = a * axis, pb = b * axis;
        if (glm::length(pa - pb) > tol) {
            return ::testing::AssertionFailure() << "axis error " << glm::length(pa - pb);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(MathTest, YawFollowsTheWorldFormula) {
    for (float t : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, 270.0f, -90.0f, -200.0f, 721.0f}) {
        const float r = glm::radians(t);
        for (const Vec3 v : {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(2, -3, 0.5f), Vec3(-1, 4, -7)}) {
            const Vec3 expected(v.x * std::cos(r) + v.z * std::sin(r), v.y,
                                -v.x * std::sin(r) + v.z * std::cos(r));
            EXPECT_TRUE(Near(math::RotateYaw(v, t), expected)) << "RotateYaw " << t;
            EXPECT_TRUE(Near(math::Yaw(t) * v, expected)) << "Yaw " << t;
            EXPECT_TRUE(Near(math::FromEuler({0, t, 0}) * v, expected)) << "FromEuler " << t;
        }
    }
    // The named consequences: forward turns to (sin t, 0, cos t), right to (cos t, 0, -sin t).
    EXPECT_TRUE(Near(math::Yaw(90) * math::kForward, {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(Near(math::Yaw(90) * math::kRight, {0, 0, -1}, 1e-6f));
}

TEST(MathTest, EulerAnglesApplyZThenXThenY) {
    // Pitch +90 tips forward down, roll +90 turns right to up.
    EXPECT_TRUE(Near(math::FromEuler({90, 0, 0}) * math::kForward, {0, -1, 0}, 1e-6f));
    EXPECT_TRUE(Near(math::FromEuler({0, 0, 90}) * math::kRight, {0, 1, 0}, 1e-6f));
    // Order: roll first, then pitch, then yaw, all about world axes.
    const Vec3 e(25, 70, -40);
    const Quat expected = glm::angleAxis(glm::radians(e.y), math::kUp) *
                          glm::angleAxis(glm::radians(e.x), math::kRight) *
                          glm::angleAxis(glm::radians(e.z), math::kForward);
    EXPECT_TRUE(SameRotation(math::FromEuler(e), expected, 1e-6f));
    // A different order gives a different rotation: the test above would notice a swap.
    const Quat swapped = glm::angleAxis(glm::radians(e.z), math::kForward) *
                         glm::angleAxis(glm::radians(e.x), math::kRight) *
                         glm::angleAxis(glm::radians(e.y), math::kUp);
    EXPECT_FALSE(SameRotation(math::FromEuler(e), swapped, 1e-3f));
}

TEST(MathTest, EulerReadBackTable) {
    struct Case {
        Vec3 set, read;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 270, 0}, {0, 270, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, -180, 0}, {0, 180, 0}},
        {{0, -270, 0}, {0, 90, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, 89.9995f, 0}, {0, 90, 0}},    // rounding noise snaps to the whole degree
        {{0, 359.9996f, 0}, {0, 0, 0}},    // ... and 360 folds to 0
        {{0, 30.25f, 0}, {0, 30.25f, 0}},  // a real fraction stays
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{30, 45, 60}, {30, 45, 60}},
        {{10, 200, 350}, {10, 200, 350}},
        {{120, 0, 0}, {60, 180, 180}},  // pitch beyond 90 flips yaw and roll
        {{-120, 10, 0}, {300, 190, 180}},
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 30, 20}, {90, 10, 0}},    // gimbal lock: roll folds into yaw (y - z)
        {{-90, 30, 20}, {270, 50, 0}},  // ... and (y + z) at -90
        {{0, 90, 12}, {0, 90, 12}},     // a struck car's tilt on top of its yaw
    };
    for (const auto& c : cases) {
        const Vec3 read = math::ToEuler(math::FromEuler(c.set));
        EXPECT_TRUE(Near(read, c.read, 2e-3f))
            << "set (" << c.set.x << ", " << c.set.y << ", " << c.set.z << ")";
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
            EXPECT_FALSE(std::signbit(read[i])) << "negative zero in component " << i;
        }
    }
    // Whole angles read back exactly, so the game's "yaw equals 90" tests hold.
    EXPECT_EQ(math::ToEuler(math::FromEuler({0, 90, 0})).y, 90.0f);
    EXPECT_EQ(math::ToEuler(math::FromEuler({0, -90, 0})).y, 270.0f);
    EXPECT_EQ(math::ToEuler(math::FromEuler({0, 180, 0})).y, 180.0f);
}

TEST(MathTest, EulerRoundTripKeepsTheRotation) {
    // Every read-back re-encodes to the same rotation, near gimbal lock included.
    const float xs[] = {-179, -120,  -90.0f,  -89.99f, -89.9999f, -45, 0,  17.5f,
                        60,   89.9f, 89.999f, 90,      91,        135, 180};
    const float ys[] = {-300, -90, 0, 45, 133, 270, 359};
    const float zs[] = {-170, -30, 0, 5, 90, 181};
    for (float x : xs) {
        for (float y : ys) {
            for (float z : zs) {
                const Quat q = math::FromEuler({x, y, z});
                const Vec3 e = math::ToEuler(q);
                EXPECT_TRUE(SameRotation(math::FromEuler(e), q, 2e-5f))
                    << "(" << x << ", " << y << ", " << z << ") read (" << e.x << ", " << e.y
                    << ", " << e.z << ")";
            }
        }
    }
    // A non-normalised quaternion reads as its rotation.
    EXPECT_TRUE(Near(math::ToEuler(math::FromEuler({10, 20, 30}) * 3.0f), {10, 20, 30}, 1e-3f));
}

TEST(MathTest, Repeat360Folds) {
    const std::tuple<float, float> cases[] = {{0, 0},           {360, 0},   {-360, 0},
                                              {720.5f, 0.5f},   {-90, 270}, {-1e-8f, 0},
                                              {359.5f, 359.5f}, {-0.0f, 0}};
    for (auto [in, out] : cases) {
        const float r = math::Repeat360(in);
        EXPECT_FLOAT_EQ(r, out) << in;
        EXPECT_FALSE(std::signbit(r)) << in;
        EXPECT_LT(r, 360.0f) << in;
    }
}

TEST(MathTest, ApproximateEquality) {
    const std::tuple<Vec3, Vec3, bool> vectors[] = {
        {{1, 0, 0}, {1, 0, 0}, true},
        {{0, 0, 0}, {0, 0, 9e-6f}, true},
        {{0, 0, 0}, {0, 0, 1.1e-5f}, false},
        {{0, 0, -1}, {0, 0, 1}, false},
        {{-1, 0, 0}, math::Yaw(-90) * math::kForward, true},  // a turned axis compares equal
        {{7e-6f, 7e-6f, 0}, {0, 0, 0}, true},                 // 9.8e-11 squared
        {{8e-6f, 8e-6f, 0}, {0, 0, 0}, false},                // 1.28e-10 squared
    };
    for (const auto& [a, b, eq] : vectors)
        EXPECT_EQ(math::Approximately(a, b), eq) << a.x << "," << a.z;

    const std::tuple<float, float, bool> floats[] = {
        {1, 1, true},      {1, 1 + 1e-7f, true},     {1, 1.00001f, false},    {0, 1e-7f, true},
        {0, 1e-5f, false}, {1000, 1000.0005f, true}, {1000, 1000.01f, false}, {-2, 2, false},
    };
    for (const auto& [a, b, eq] : floats)
        EXPECT_EQ(math::Approximately(a, b), eq) << a << " vs " << b;
}

TEST(MathTest, RoundHalfEven) {
    const std::tuple<float, float> cases[] = {
        {0.5f, 0},    {1.5f, 2},    {2.5f, 2},    {3.5f, 4},    {-0.5f, 0},
        {-1.5f, -2},  {-2.5f, -2},  {2.4999f, 2}, {2.5001f, 3}, {-2.5001f, -3},
        {0.4667f, 0}, {0.5667f, 1}, {7, 7},       {-7, -7},     {8388609.0f, 8388609.0f},
    };
    for (auto [in, out] : cases) EXPECT_EQ(math::RoundHalfEven(in), out) << in;
}

TEST(MathTest, RayNormalisesItsDirection) {
    const Ray r({1, 2, 3}, {0, 0, 5});
    EXPECT_TRUE(Near(r.direction, {0, 0, 1}, 1e-7f));
    EXPECT_TRUE(Near(r.GetPoint(2), {1, 2, 5}, 1e-6f));
    EXPECT_TRUE(Near(Ray({0, 0, 0}, {0, 0, 0}).direction, {0, 0, 0}, 0));
}

}  // namespace
