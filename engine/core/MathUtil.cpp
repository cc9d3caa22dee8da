#include "engine/core/MathUtil.h"

#include <cmath>
#include <limits>

namespace engine {

Ray::Ray(const Vec3& o, const Vec3& d) : origin(o) {
    const float len = glm::length(d);
    direction = len > 0 ? d / len : Vec3(0);
}

namespace math {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

float SnapWhole(double degrees) {
    const double whole = std::round(degrees);
    return static_cast<float>(std::fabs(degrees - whole) < 1e-3 ? whole : degrees);
}

// Quaternion of `radians` about a unit axis, in double so that whole angles come out clean.
glm::dquat AxisAngle(double radians, const glm::dvec3& axis) {
    const double h = radians * 0.5;
    const double s = std::sin(h);
    return {std::cos(h), axis.x * s, axis.y * s, axis.z * s};
}

}  // namespace

Quat FromEuler(const Vec3& degrees) {
    const glm::dvec3 r = glm::dvec3(degrees) * kDegToRad;
    const glm::dquat q =
        AxisAngle(r.y, {0, 1, 0}) * AxisAngle(r.x, {1, 0, 0}) * AxisAngle(r.z, {0, 0, 1});
    return Quat(q);
}

Vec3 ToEuler(const Quat& rotation) {
    // Matrix entries of R = Ry * Rx * Rz from the quaternion, in double: the float
    // quaternion's rounding is the only error left.
    glm::dquat q(rotation);
    const double len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (len == 0) return {0, 0, 0};
    q = q / len;
    const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const double m00 = 1 - 2 * (yy + zz), m02 = 2 * (xz + wy);
    const double m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz), m12 = 2 * (yz - wx);
    const double m20 = 2 * (xz - wy), m22 = 1 - 2 * (xx + yy);
    // Row 1 is (cos x sin z, cos x cos z, -sin x).
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double x = std::atan2(-m12, cosX);
    double y, z;
    // At gimbal lock only the combination of yaw and roll is defined: put it all into the yaw.
    // The bound sits above the rounding of a float quaternion built at exactly +-90.
    if (cosX > 1e-6) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        y = std::atan2(-m20, m00);
        z = 0;
    }
    const double toDeg = 1.0 / kDegToRad;
    return {Repeat360(SnapWhole(x * toDeg)), Repeat360(SnapWhole(y * toDeg)),
            Repeat360(SnapWhole(z * toDeg))};
}

Quat Yaw(float degrees) {
    return Quat(AxisAngle(degrees * kDegToRad, {0, 1, 0}));
}

Vec3 RotateYaw(const Vec3& v, float degrees) {
    const double t = degrees * kDegToRad;
    const double c = std::cos(t), s = std::sin(t);
    return Vec3(glm::dvec3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c));
}

float Repeat360(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // -1e-8 + 360 rounds to 360
    return r == 0.0f ? 0.0f : r;   // no negative zero
}

bool Approximately(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}

bool Approximately(float a, float b) {
    const float floor = std::numeric_limits<float>::epsilon() * 8;
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), floor);
}

float RoundHalfEven(float v) {
    // Explicit rather than nearbyint, which follows whatever rounding mode is set.
    const float lower = std::floor(v);
    const float diff = v - lower;
    if (diff < 0.5f) return lower;
    if (diff > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

}  // namespace math
}  // namespace engine
