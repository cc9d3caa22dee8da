// MathUtil: the world convention (x right, y up, z forward; a yaw of t turns (x, y, z) into
// (x cos t + z sin t, y, -x sin t + z cos t)), Euler angles in degrees applied z, then x,
// then y, read back in [0, 360), approximate comparisons, and the Ray value type shared by
// the camera and the physics queries.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Vec2i = glm::ivec2;

// A half-line: origin plus a unit direction.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(const Vec3& o, const Vec3& d);
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// Rotation from Euler degrees: about z first, then x, then y (all about world axes).
Quat FromEuler(const Vec3& degrees);
// Euler degrees of a rotation, each in [0, 360), x read back in [0, 90] or [270, 360); values
// within 1e-3 of a whole degree snap to it so that a pose set from whole angles reads back
// exactly. At x = 90 or 270 (gimbal lock) the roll is folded into the yaw and z reads 0.
Vec3 ToEuler(const Quat& rotation);
// The rotation of `degrees` about +y.
Quat Yaw(float degrees);
// Turns v by a yaw of `degrees` about +y.
Vec3 RotateYaw(const Vec3& v, float degrees);
// An angle folded into [0, 360).
float Repeat360(float degrees);

// Vector equality as the game compares directions: squared distance below 1e-10, i.e. the
// vectors lie less than about 1e-5 apart.
bool Approximately(const Vec3& a, const Vec3& b);
// Float equality relative to the larger magnitude (1e-6 of it), with an absolute floor of
// eight float epsilons for values near zero.
bool Approximately(float a, float b);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float RoundHalfEven(float v);

}  // namespace math
}  // namespace engine
