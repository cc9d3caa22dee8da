// Solver: the fewest swipes that empty a board, a shortest swipe sequence, and dead ends.
//
// Search. Every car needs at least one swipe (its exit), so a board of N cars needs at least N
// swipes and exactly N + w when w swipes are spent on moves that do not take a car out. The
// search runs breadth-first over w: layer w holds the states first reached with w such moves;
// exits stay inside a layer, other moves feed the next. Within a layer a state whose cars can
// all leave by straight exits (Board::GreedyExits; exits only ever clear ways, so trying them
// greedily decides this exactly) completes with one swipe per remaining car, the least any
// state can need: the first such state found in the lowest layer gives the exact answer. This
// is A* with the admissible, consistent estimate "cars left" and an exact value at the leaves,
// so no optimal sequence is cut. Exits within a layer keep the greedy outcome unchanged, so the
// test runs only on states entering a layer. A state whose greedy outcome leaves a boxed-in car
// (Board::HasFrozenCars) can never be emptied, and neither can anything reached from it by exits
// only: it is a dead end and is not expanded.
//
// Reduction. When a car can leave now and its lane (the cells it can ever cover or sweep
// through, between the obstacles around it) meets no other remaining car's lane, only its exit
// is expanded. Why this is safe: no other car can ever enter that lane or be stopped by the car,
// and nothing but obstacles can stop it, so in any sequence its own swipes can be dropped and
// one exit put first; the sequence stays valid and gets no longer. Plain breadth-first search
// (SolvePlain) is kept as the reference the tests compare against.
//
// Yards. Cars that can never meet (CarGroups) are solved group by group: the fewest is the sum
// and the line the groups' lines one after another in the order of their first car (a level
// maker leads with the yard it wants seen first, e.g. one with a trap near its start). A park of three yards is then three small searches instead of one over
// the product of their state spaces. Solvable and FindAny split the same way.
//
// Not used, because not proven: taking out any car that can leave at once. No counter-example
// turned up in thousands of checks, but a car that leaves can no longer stop another one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/levels/Board.h"
#include "tools/levels/StateTable.h"

namespace levels {

enum class SolveStatus { Solved, Unsolvable, Unknown /* state budget spent */ };

struct SolveOptions {
    size_t maxStates = 2'000'000;
    // Also classify every first swipe as solvable or dead end (the difficulty figure).
    bool classifyFirstMoves = false;
};

struct SolveResult {
    SolveStatus status = SolveStatus::Unknown;
    int fewestSwipes = -1;     // when Solved
    std::vector<Move> moves;   // a shortest sequence, when Solved
    size_t states = 0;         // states stored by all searches, first-swipe checks included
    size_t searchStates = 0;   // states stored by the fewest-swipes search alone
    bool deadEndSeen = false;  // the search met a reachable dead end
    // The fewest cars left in any state the search reached (0 when Solved): how near an
    // unsolvable board comes to being emptied.
    int fewestLeft = 0;
    // First-swipe classification (classifyFirstMoves): distinct swipes from the start.
    int firstMoves = 0;
    int deadFirstMoves = 0;
    int unknownFirstMoves = 0;

    double DeadEndShare() const {
        return firstMoves == 0 ? 0.0 : static_cast<double>(deadFirstMoves) / firstMoves;
    }
};

class Solver {
public:
    // Fewest swipes from the board's start (or from state).
    SolveResult Solve(const Board& board, const SolveOptions& options = {});
    SolveResult SolveFrom(const Board& board, const BoardState& state, const SolveOptions& options);
    // Whether state can still be emptied (Solved), cannot (Unsolvable), or the budget ran out.
    SolveStatus Solvable(const Board& board, const BoardState& state, size_t maxStates = 2'000'000);
    // Plain breadth-first search over every swipe, no pruning: the reference for tests.
    SolveResult SolvePlain(const Board& board, size_t maxStates = 2'000'000);
    // Looks for any way to empty the board: breadth first over the other swipes, taking every
    // free car out after each. Quick to find one, but not finding one proves nothing (taking a
    // car out is not known to be always safe). False when none was found within maxStates.
    bool FindAny(const Board& board, const BoardState& state, size_t maxStates);

    // Room for searches of up to `states` states on boards of up to BoardState::MAX_CARS cars,
    // so that a caller asking again and again (the jam check) does not allocate in play.
    void Reserve(size_t states);

    size_t TableBytes() const { return table_.Bytes(); }
    // States stored by the last Solvable call (0 when it needed no search).
    size_t LastStates() const { return lastStates_; }

private:
    SolveResult Search(const Board& board, const BoardState& start, size_t maxStates,
                       bool wantPath);
    // Search group by group (one search when the cars form one group).
    SolveResult SearchGroups(const Board& board, const BoardState& start, size_t maxStates);
    SolveStatus SolvableWhole(const Board& board, const BoardState& state, size_t maxStates);
    bool FindAnyWhole(const Board& board, const BoardState& state, size_t maxStates);
    // The groups of state as boards of their own in parts_ (car indices in partCars_); how many.
    int Split(const Board& board, const BoardState& state);
    void Path(uint32_t index, std::vector<Move>& out) const;

    StateTable table_;
    size_t lastStates_ = 0;
    std::vector<uint32_t> parent_;
    std::vector<uint16_t> move_;
    std::vector<uint16_t> layer_;
    std::vector<uint8_t> flags_;
    std::vector<uint32_t> stack_, next_;
    std::vector<Move> moves_;  // FindAny's swipes of one state, kept between states and calls
    std::vector<Move> exits_;  // Search's straight exits of one state, likewise
    std::vector<Board> parts_;
    std::vector<std::vector<int>> partCars_;
};

// The first swipe of a shortest sequence from state, or nullopt when the board is empty, a dead
// end, or too big to decide. The bot builds state from the cars' live cells.
std::optional<Move> NextMove(const Board& board, const BoardState& state,
                             size_t maxStates = 2'000'000);
std::optional<Move> NextMove(const Board& board);

}  // namespace levels
