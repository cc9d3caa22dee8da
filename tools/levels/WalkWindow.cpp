/*
 * Turns way points into a timed there-and-back path and measures how long the body stays off a
 * rectangle of cells. The constructor fills points_ and times_ in parallel, one arrival time per
 * point, and round_ holds the last of them. At interpolates between those entries, and
 * LongestClear samples it over one round.
 */
#include "tools/levels/WalkWindow.h"

#include <algorithm>
#include <cmath>

namespace levels {

WalkWindow::WalkWindow(std::vector<glm::ivec2> wayPoints) {
    std::vector<glm::ivec2> there = std::move(wayPoints);
    // There and back: 0, 1, ..., n-1, ..., 1, 0.
    std::vector<glm::ivec2> round = there;
    // For three way points this appends 1 and then 0, so the last point is not doubled.
    for (size_t i = there.size(); i-- > 1;) round.push_back(there[i - 1]);
    float t = START_DWELL;
    points_.push_back(glm::vec2(round.empty() ? glm::ivec2{0, 0} : round[0]) + 0.5f);
    times_.push_back(t);
    for (size_t i = 1; i < round.size(); ++i) {
        const glm::vec2 d = glm::vec2(round[i] - round[i - 1]);
        // Summing both axes gives the true length only for axis-aligned legs: (0,0) to (3,0) takes
        // 1.5 s.
        t += (std::abs(d.x) + std::abs(d.y)) * SECONDS_PER_CELL;
        points_.push_back(glm::vec2(round[i]) + 0.5f);
        times_.push_back(t);
    }
    round_ = t;
}

glm::vec2 WalkWindow::At(float t) const {
    if (points_.size() < 2 || t <= times_[0]) return points_.empty() ? glm::vec2(0) : points_[0];
    for (size_t i = 1; i < points_.size(); ++i) {
        if (t <= times_[i]) {
            const float span = times_[i] - times_[i - 1];
            const float f = span > 0 ? (t - times_[i - 1]) / span : 1.0f;
            return points_[i - 1] + (points_[i] - points_[i - 1]) * f;
        }
    }
    return points_.back();
}

float WalkWindow::LongestClear(const CellRect& r) const {
    const auto clear = [&](float t) {
        const glm::vec2 p = At(t);
        // Touching an edge counts as clear. For a cell with x0 = 2 and x1 = 3, the centre must be
        // at most 1.775 or at least 3.225.
        return p.x + HALF_BODY <= static_cast<float>(r.x0) ||
               p.x - HALF_BODY >= static_cast<float>(r.x1) ||
               p.y + HALF_BODY <= static_cast<float>(r.y0) ||
               p.y - HALF_BODY >= static_cast<float>(r.y1);
    };
    // Sampled at a game frame's resolution; the round repeats, so a stretch may wrap.
    constexpr float STEP = 1.0f / 120.0f;
    const int n = std::max(1, static_cast<int>(std::ceil(round_ / STEP)));
    std::vector<char> free(static_cast<size_t>(n));
    int clearCount = 0;
    for (int i = 0; i < n; ++i) {
        free[static_cast<size_t>(i)] = clear(static_cast<float>(i) * STEP);
        clearCount += free[static_cast<size_t>(i)];
    }
    if (clearCount == n) return round_;
    int best = 0, run = 0;
    // Two passes join a stretch at the end of the round to one at its start: with n = 10 and
    // samples 8, 9, 0, 1 and 2 clear, the run reaches 5.
    for (int i = 0; i < 2 * n; ++i) {
        run = free[static_cast<size_t>(i % n)] ? run + 1 : 0;
        best = std::max(best, std::min(run, n));
    }
    return static_cast<float>(best) * STEP;
}

}  // namespace levels
