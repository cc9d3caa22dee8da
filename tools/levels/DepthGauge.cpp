/*
 * Solves a board once for an optimal line, then walks along it and solves again after each legal
 * swipe to see which swipes cost extra or lose the puzzle. The counts and the line come back
 * together in one Depth. A search that runs out of budget during the walk only clears the decided
 * flag, so the trap counts are then lower bounds.
 */
#include "tools/levels/DepthGauge.h"

#include <algorithm>

namespace levels {

Depth DepthGauge::Measure(const Board& board, const DepthOptions& options) {
    Depth d;
    d.cars = board.CarCount();
    SolveOptions solve;
    solve.maxStates = options.maxStates;
    const SolveResult top = solver_.Solve(board, solve);
    // Without a solved line there is nothing to walk: decided stays false and fewest stays -1, so
    // check decided before using the numbers.
    if (top.status != SolveStatus::Solved) return d;
    d.fewest = top.fewestSwipes;
    d.repositioning = top.fewestSwipes - d.cars;
    d.line = top.moves;
    d.decided = true;

    const int count = options.positions < 0
                          ? static_cast<int>(d.line.size())
                          : std::min(options.positions, static_cast<int>(d.line.size()));
    BoardState s = board.Start();
    std::vector<BoardState> keeping;
    std::vector<BoardState> visited;  // the line's positions so far
    for (int k = 0; k < count; ++k) {
        const int left = d.fewest - k;  // fewest from this position
        keeping.clear();
        bool trap = false;
        for (const Move& m : board.Moves(s)) {
            BoardState r = s;
            if (!board.Apply(r, m)) continue;
            // Going back to where the line already was undoes progress; no player takes that
            // for a way forward, so it is not counted as a trap.
            if (std::find(visited.begin(), visited.end(), r) != visited.end()) continue;
            int total = 1;
            if (!board.IsEmpty(r)) {
                const SolveResult after = solver_.SolveFrom(board, r, solve);
                // An undecided swipe is counted neither as a trap nor as one that keeps the
                // fewest.
                if (after.status == SolveStatus::Unknown) {
                    d.decided = false;
                    continue;
                }
                if (after.status == SolveStatus::Unsolvable) {
                    ++d.trapSwipes;
                    ++d.deadTraps;
                    trap = true;
                    continue;
                }
                total += after.fewestSwipes;
            }
            // With 5 swipes left, a swipe followed by 4 more totals 5 and keeps the fewest; 6 is a
            // detour, 7 a trap.
            if (total >= left + 2) {
                ++d.trapSwipes;
                trap = true;
            } else if (total == left &&
                       std::find(keeping.begin(), keeping.end(), r) == keeping.end()) {
                keeping.push_back(r);
            }
        }
        visited.push_back(s);
        if (trap && d.firstTrapAt < 0) d.firstTrapAt = k;
        d.forcedPositions += keeping.size() == 1;
        ++d.positions;
        board.Apply(s, d.line[static_cast<size_t>(k)]);
    }
    return d;
}

}  // namespace levels
