// RetrogradeSolver: the exact fewest swipes of every state of a layout that can be emptied, in
// one breadth-first pass backwards from the empty board.
//
// Reverse swipes. The reverse of an exit puts a car back at any position from which its way to
// that edge is clear. The reverse of a stopping slide takes a car that stands against a blocker
// in direction d (a stopper, another car or a closed side; never an open edge, a car there
// would have left) back any number of free cells against d. A closed side lets no car out, so
// no reverse exit comes in through it. Every state met this way empties in exactly its distance
// in swipes, and every state that can be emptied is met, so a state missing from the table is
// a dead end. Gates and walks are not part of the pass (the forward solver judges those).
//
// A layout with more states than the cap is given up (Run returns false): such layouts cost
// the bot and the hint too much anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/levels/LaneLayout.h"
#include "tools/levels/StateTable.h"

namespace levels {

class RetrogradeSolver {
public:
    explicit RetrogradeSolver(size_t maxStates = 1'000'000) : maxStates_(maxStates) {}

    // Fills the table for layout; false when the states exceed the cap or the layout does not fit.
    bool Run(const LaneLayout& layout);

    // Fewest swipes that empty s, or -1 when s cannot be emptied (or was not in the last run).
    int Distance(const BoardState& s) const;
    size_t States() const { return table_.Size(); }
    // The greatest distance of a state with every car present, -1 when there is none; the
    // states at that distance go to deepest when given.
    int Deepest(std::vector<BoardState>* deepest = nullptr) const;
    // The states with every car present at exactly this distance (the first `most` met).
    std::vector<BoardState> FullStatesAt(int distance, size_t most = SIZE_MAX) const;
    // The mean distance beyond one swipe per car over the states with every car present: how
    // tangled the layout is as a whole (it rises before the deepest state does).
    double MeanFullRepositioning() const { return meanFull_; }
    // The most swipes beyond one per car present over the states with at least minPresent
    // cars (a state with cars gone is the puzzle of the cars left), -1 when there is none; the
    // states that reach it go to deepest when given.
    int DeepestRepositioning(int minPresent, std::vector<BoardState>* deepest = nullptr,
                             std::vector<BoardState>* nextDeepest = nullptr) const;
    // nextDeepest, when given, gets the states one swipe short of the deepest.
    // The forward swipes from s that lead to a state further than distance(s) - 1 + 2 =
    // distance(s) + 1 swipes from empty, or out of the table: the traps. board holds the
    // layout's cars carOf[0], carOf[1], ... (all of them when carOf is empty); the others are
    // gone.
    int Traps(const Board& board, const BoardState& s, const std::vector<int>& carOf = {}) const;
    // The first of the first `positions` positions of an optimal line from s (0 = s itself)
    // that offers a trap, or -1. The line takes the first swipe in board.Moves order that
    // keeps the fewest, as the forward solver's line tends to; board and carOf as for Traps.
    int FirstTrapOnLine(const Board& board, const BoardState& s, const std::vector<int>& carOf = {},
                        int positions = 3) const;

private:
    BoardState Full(const BoardState& b, const std::vector<int>& carOf) const;
    struct Lane {
        bool alongX = false;
        int lane0 = 0, lanes = 1, length = 2, extent = 6;
        bool lowShut = false, highShut = false;  // the rims at its low and high end closed
    };
    struct Occupancy {
        uint32_t rows[16];
        uint32_t cols[16];
    };
    void Mark(Occupancy& o, int car, int pos) const;
    uint32_t Line(const Occupancy& o, int car) const;
    void Visit(const BoardState& s, uint8_t distance);

    size_t maxStates_;
    int cars_ = 0;
    std::vector<Lane> lanes_;
    Occupancy static_{};
    StateTable table_;
    std::vector<uint8_t> distance_;
    mutable double meanFull_ = 0;
};

}  // namespace levels
