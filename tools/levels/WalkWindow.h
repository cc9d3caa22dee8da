// WalkWindow: how long a pedestrian's whole body stays clear of some cells while it paces its
// walk, with the game's walk timing: from way point 0 to the last and back at a steady speed,
// standing a frame at way point 0 before each new round. A swipe across the walk is fair to a
// person when the longest clear stretch of a round lasts at least FAIR_SECONDS.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "game/model/GridPlacement.h"

namespace levels {

class WalkWindow {
public:
    static constexpr float SECONDS_PER_CELL = 0.5f;  // the pedestrian walks 2 cells a second
    static constexpr float START_DWELL = 1.0f / 60.0f;
    static constexpr float HALF_BODY = 0.225f;  // half the pedestrian's trigger box
    static constexpr float FAIR_SECONDS = 1.0f;

    explicit WalkWindow(std::vector<glm::ivec2> wayPoints);

    // Seconds of one round of the walk (there and back, with the dwell).
    float Round() const { return round_; }
    // The longest stretch of a round (which repeats) in which the body is clear of `cells`: the
    // whole round when it never touches them, 0 when it always does.
    float LongestClear(const CellRect& cells) const;

private:
    glm::vec2 At(float t) const;  // body centre (cell units) t seconds into a round

    std::vector<glm::vec2> points_;
    std::vector<float> times_;  // arrival time at each point of the there-and-back round
    float round_ = 0;
};

}  // namespace levels
