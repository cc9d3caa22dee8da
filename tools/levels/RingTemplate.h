// RingTemplate: the 6x6 box the generators plant rings and locked corners in, and how a shape
// drawn in it is turned, mirrored and placed on a board. A ring is four cars, each capped at one
// end by a cone and blocked at the other by the next car; the free centre lets one shift open it.
// Rings are what depth grows from: random boards in this swipe model almost never need a car
// moved aside.
#pragma once

#include <algorithm>
#include <array>

#include "game/model/GridPlacement.h"

namespace levels {

inline constexpr std::array<glm::ivec2, 4> RING_CONES = {{{1, 0}, {5, 2}, {0, 3}, {4, 5}}};
inline constexpr std::array<CellRect, 4> RING_CARS = {
    {{1, 1, 2, 3}, {3, 2, 5, 3}, {1, 3, 3, 4}, {4, 3, 5, 5}}};

// A cell of the box after `turns` quarter turns (and a mirror first).
inline glm::ivec2 TurnCell(glm::ivec2 c, int turns, bool mirror) {
    if (mirror) c.x = 5 - c.x;
    for (int i = 0; i < turns; ++i) c = {5 - c.y, c.x};
    return c;
}

// A rectangle of the box turned, mirrored and moved so the box's corner lies at `at`.
inline CellRect TurnRect(const CellRect& r, int turns, bool mirror, glm::ivec2 at) {
    const glm::ivec2 a = TurnCell({r.x0, r.y0}, turns, mirror);
    const glm::ivec2 b = TurnCell({r.x1 - 1, r.y1 - 1}, turns, mirror);
    return {std::min(a.x, b.x) + at.x, std::min(a.y, b.y) + at.y, std::max(a.x, b.x) + 1 + at.x,
            std::max(a.y, b.y) + 1 + at.y};
}

}  // namespace levels
