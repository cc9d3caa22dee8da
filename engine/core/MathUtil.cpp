#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine::math {
namespace {

float SnapWhole(float degrees) {
    const float whole = std::round(degrees);
    return std::fabs(degrees - whole) < 1e-3f ? whole : degrees;
}

}  // namespace

Quat FromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

Vec3 ToEuler(const Quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[col][row]; the matrix is Ry * Rx * Rz.
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    Vec3 e = glm::degrees(Vec3{x, y, z});
    return {Repeat360(SnapWhole(e.x)), Repeat360(SnapWhole(e.y)), Repeat360(SnapWhole(e.z))};
}

Quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

Vec3 RotateYaw(const Vec3& v, float degrees) {
    const float t = glm::radians(degrees);
    const float c = std::cos(t), s = std::sin(t);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r == 0.0f ? 0.0f : r;  // no negative zero
}

bool Approximately(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}

float RoundHalfEven(float v) { return std::nearbyint(v); }

}  // namespace engine::math
