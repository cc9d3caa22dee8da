/*
 * Raycast and Contains turn the query into the box's own frame, where the faces are plain
 * intervals along three axes, while Overlaps and Bounds project box axes instead. They count on a
 * unit rotation and on half extents that are not negative. No state is kept between calls.
 */
#include "engine/physics/OrientedBox.h"

#include <cmath>
#include <limits>

namespace engine {

// Clips the ray against each pair of faces, keeping the latest entry and the earliest exit; once
// entry passes exit the ray misses. Distances count in lengths of ray.direction.
bool OrientedBox::Raycast(const Ray& ray, float maxDistance, float* distance, Vec3* normal) const {
    const Quat inv = glm::inverse(rotation);
    const Vec3 o = inv * (ray.origin - center);
    const Vec3 d = inv * ray.direction;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const float h = halfExtents[i];
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h) return false;  // parallel to this slab and outside it
            continue;
        }
        // With h 0.5, o -2 and d 1 this gives 1.5 and 2.5, entering at -h; with o 2 and d -1 the
        // two come out reversed and the swap makes +h the entry face.
        float t1 = (-h - o[i]) / d[i];
        float t2 = (h - o[i]) / d[i];
        float sign = -1;  // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // Strictly greater, so a ray through an edge takes the normal of the lower axis.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // From the centre of a unit box the entry lies at -0.5, so a start inside is refused here, as
    // is a box behind the origin. No axis is set when the direction is near zero on all three.
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
    if (distance) *distance = tEnter;
    if (normal) {
        Vec3 n(0);
        n[enterAxis] = enterSign;
        *normal = rotation * n;
    }
    return true;
}

bool OrientedBox::Overlaps(const OrientedBox& b) const {
    // Separating-axis test of two boxes: 3 + 3 face axes and 9 edge-pair axes.
    const glm::mat3 ua = glm::mat3_cast(rotation), ub = glm::mat3_cast(b.rotation);
    const Vec3& ea = halfExtents;
    const Vec3& eb = b.halfExtents;
    float r[3][3], absR[3][3];
    // An epsilon keeps nearly parallel edges from producing a null cross product axis.
    constexpr float kParallel = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(ua[i], ub[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    }
    const Vec3 tw = b.center - center;
    const float t[3] = {glm::dot(tw, ua[0]), glm::dot(tw, ua[1]), glm::dot(tw, ua[2])};
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The centre offset is already in this box's axes, so column j of r projects it onto the
        // other box's axis j.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is the cross product of this box's edge i and the other's edge j; each
            // box's own edge is perpendicular to it and adds nothing to the radius.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tt) > ra + rb) return false;
        }
    }
    return true;
}

bool OrientedBox::Contains(const Vec3& point) const {
    const Vec3 p = glm::inverse(rotation) * (point - center);
    return std::fabs(p.x) <= halfExtents.x && std::fabs(p.y) <= halfExtents.y &&
           std::fabs(p.z) <= halfExtents.z;
}

void OrientedBox::Bounds(Vec3* min, Vec3* max) const {
    const glm::mat3 m = glm::mat3_cast(rotation);
    Vec3 extent(0);
    // Summing absolute axis components reaches the farthest corner: half extents of 1 turned 45
    // degrees about y reach about 1.41 along x.
    for (int i = 0; i < 3; ++i) extent += glm::abs(m[i]) * halfExtents[i];
    *min = center - extent;
    *max = center + extent;
}

}  // namespace engine
