// DepthGauge: how much a level makes a player think, measured along its optimal line.
//
// - Repositioning swipes: the fewest swipes beyond one per car, i.e. swipes that only move a car
//   aside to open or close a lane.
// - Trap swipes: at the start and at each position of the optimal line, the legal swipes after
//   which the fewest total rises by 2 or more, or after which the park can no longer be emptied.
//   A swipe that costs one extra is a detour, not a trap; one back to an earlier position of the
//   line is an undo, not a trap.
// - Forced ratio: the share of positions on the line at which exactly one swipe keeps the fewest
//   (swipes that give the same board count once).
#pragma once

#include <cstddef>
#include <vector>

#include "tools/levels/Board.h"
#include "tools/levels/Solver.h"

namespace levels {

struct DepthOptions {
    size_t maxStates = 400'000;  // budget of each search
    int positions = -1;          // positions of the line to examine (-1: all)
};

struct Depth {
    bool decided = false;  // false when some search ran out of budget
    int cars = 0;
    int fewest = -1;
    int repositioning = 0;
    int trapSwipes = 0;     // over the positions examined
    int deadTraps = 0;      // of those, the ones that leave the park unsolvable
    int firstTrapAt = -1;   // first position (0 = the start) that offers a trap, or -1
    int positions = 0;      // positions examined
    int forcedPositions = 0;
    std::vector<Move> line;

    double ForcedRatio() const {
        return positions == 0 ? 0.0 : static_cast<double>(forcedPositions) / positions;
    }
    bool TrapInFirstThree() const { return firstTrapAt >= 0 && firstTrapAt < 3; }
};

class DepthGauge {
public:
    Depth Measure(const Board& board, const DepthOptions& options = {});

private:
    Solver solver_;
};

}  // namespace levels
