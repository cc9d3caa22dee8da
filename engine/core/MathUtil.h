// MathUtil: the world convention (x right, y up, z forward; a yaw of t turns (x, y, z) into
// (x cos t + z sin t, y, -x sin t + z cos t)), Euler angles in degrees applied z, then x,
// then y, read back in [0, 360), and approximate comparisons.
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

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// Rotation from Euler degrees: about z first, then x, then y (all about world axes).
Quat FromEuler(const Vec3& degrees);
// Euler degrees of a rotation, each in [0, 360); values within 1e-3 of a whole degree snap
// to it so that a pose set from whole angles reads back exactly.
Vec3 ToEuler(const Quat& rotation);
// The rotation of `degrees` about +y.
Quat Yaw(float degrees);
// Turns v by a yaw of `degrees` about +y.
Vec3 RotateYaw(const Vec3& v, float degrees);
// An angle folded into [0, 360).
float Repeat360(float degrees);

// Unity-style approximate equality: squared distance below 1e-10 (about 1e-5 apart).
bool Approximately(const Vec3& a, const Vec3& b);
bool Approximately(float a, float b);

// Nearest integer, halves to even.
float RoundHalfEven(float v);

}  // namespace math
}  // namespace engine
