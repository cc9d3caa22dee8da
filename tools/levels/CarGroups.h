// CarGroups: the cars of a board split into groups that can never meet, so that each group is a
// puzzle of its own (a park of several yards).
//
// Two cars meet when one of them can ever stand on a cell of the other's lane (the cells it can
// cover or sweep through, between the obstacles around it; gates count as passable). Where a car
// can stand is bounded from above by a fixed point: its present position, and any position it
// can drive to from a place where it may stand and that has a static obstacle, a gate or a cell
// where some other car may stand just beyond its front in that direction
// (a slide only ever stops against a blocker). A car that merely drives through another group's
// lane on its way out never stands there, so it does not join them. Cars of different groups
// then never stop, block or free one another, the walk only rules out swipes of the moving car,
// and the fewest swipes of the board is the sum of the groups' fewest.
#pragma once

#include <array>
#include <cstdint>

#include "tools/levels/Board.h"

namespace levels {

class CarGroups {
public:
    using Masks = std::array<uint64_t, BoardState::MAX_CARS>;

    // The groups of the cars present in s as bit masks over car indices, ordered by their
    // lowest car; returns how many (0 for an empty board). Allocates nothing.
    static int Find(const Board& board, const BoardState& s, Masks& groups);
};

}  // namespace levels
