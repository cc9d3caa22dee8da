/*
 * Predicts a walker's position by turning the path into a single length and moving along that. The
 * constructor drops heights, sums the segment lengths and projects the current position onto the
 * path; At then walks speed times time from there and adds back the offset from the path. Heading
 * borrows the same projection to compare two positions.
 */
#include "game/autoplay/PedestrianForecast.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

PedestrianForecast::PedestrianForecast(std::vector<engine::Vec3> path, engine::Vec3 position,
                                       int heading, bool held, float speed)
    : path_(std::move(path)),
      position_(Flat(position)),
      heading_(heading),
      held_(held),
      speed_(speed) {
    for (auto& p : path_) p = Flat(p);
    // Way points (0,0), (3,0), (3,4) give 0, 3 and 7.
    along_.resize(path_.size(), 0.0f);
    for (size_t i = 1; i < path_.size(); ++i) {
        along_[i] = along_[i - 1] + glm::distance(path_[i - 1], path_[i]);
    }
    // Has to come last, because Project reads both the flattened path_ and the finished along_.
    s0_ = Project(position_);
}

float PedestrianForecast::Project(engine::Vec3 p) const {
    float best = 0, bestDistance = INFINITY;
    for (size_t i = 1; i < path_.size(); ++i) {
        const engine::Vec3 a = path_[i - 1], b = path_[i];
        const engine::Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Repeated way points make a segment of no length; taking its start avoids dividing by
        // zero.
        const float f = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::distance(p, a + ab * f);
        if (d < bestDistance) {
            bestDistance = d;
            best = along_[i - 1] + f * std::sqrt(len2);
        }
    }
    return best;
}

engine::Vec3 PedestrianForecast::PointAt(float s) const {
    for (size_t i = 1; i < path_.size(); ++i) {
        // The last segment also takes any s beyond the end, which the clamp then holds at the
        // final point.
        if (s <= along_[i] || i + 1 == path_.size()) {
            const float len = along_[i] - along_[i - 1];
            const float f = len > 0 ? std::clamp((s - along_[i - 1]) / len, 0.0f, 1.0f) : 0.0f;
            return path_[i - 1] + (path_[i] - path_[i - 1]) * f;
        }
    }
    return path_.empty() ? engine::Vec3(0.0f) : path_.front();
}

engine::Vec3 PedestrianForecast::Walk(float s0, int dir, float distance) const {
    const float total = along_.empty() ? 0.0f : along_.back();
    if (total <= 0) return PointAt(0);
    // Unfold the back-and-forth walk onto a line: out (0..total), back (total..2 total), then
    // the frame it stands at the start before it sets off again.
    const float standing = speed_ * START_DWELL;
    // On a path of length 10, a walker at 4 heading back starts at 16; 3 further on is 19, which
    // folds to 1.
    float u = dir > 0 ? s0 : 2 * total - s0;
    u = std::fmod(u + distance, 2 * total + standing);
    if (u >= 2 * total) return PointAt(0);
    return PointAt(u <= total ? u : 2 * total - u);
}

void PedestrianForecast::At(float t, std::vector<engine::Vec3>& out) const {
    out.clear();
    if (held_ || path_.size() < 2) {
        out.push_back(position_);
        return;
    }
    // Off its path (pushed aside?): only where it stands is known.
    const float distance = speed_ * t;
    const engine::Vec3 offPath = position_ - PointAt(s0_);
    // Heading 0 passes both tests and so yields two places.
    if (heading_ >= 0) out.push_back(Walk(s0_, +1, distance) + offPath);
    if (heading_ <= 0) out.push_back(Walk(s0_, -1, distance) + offPath);
}

int PedestrianForecast::Heading(const std::vector<engine::Vec3>& path, engine::Vec3 before,
                                engine::Vec3 now) {
    if (glm::distance(Flat(before), Flat(now)) < 1e-4f || path.size() < 2) return 0;
    const PedestrianForecast f(path, now, 0, false, 0);
    const float s1 = f.Project(Flat(before)), s2 = f.Project(Flat(now));
    // A move straight across the path leaves the projection unchanged and counts as no heading.
    if (std::abs(s2 - s1) < 1e-5f) return 0;
    return s2 > s1 ? 1 : -1;
}
