// LayoutSearch: deep puzzles found by annealing over layouts (lanes and stoppers), each layout
// judged exactly by RetrogradeSolver: its puzzle is its deepest state with every car present,
// preferring one that offers a trap swipe at the start. Every distinct puzzle met on the way
// that is deep enough is kept for the pool. Deterministic for a seed.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/model/LevelDatabase.h"
#include "tools/levels/LaneLayout.h"
#include "tools/levels/RetrogradeSolver.h"
#include "tools/levels/Rng.h"

namespace levels {

struct LayoutGoal {
    std::vector<glm::ivec2> sizes{{6, 6}, {6, 7}, {7, 7}, {7, 8}, {8, 8}};  // boards tried
    int minCars = 6;
    int maxCars = 13;
    int minRings = 1;  // rings of four cars planted in a fresh layout
    int maxRings = 2;
    // Share of fresh layouts whose rings are chained: a ring planted over another so that
    // they share a car, one's car caps the other's end, or holds the other's free centre (so
    // one ring must open before the other can). Only boards of 7x7 and more are chained.
    double chainShare = 0;
    int maxMissing = 2;  // cars a layout's puzzle may leave out (gone at its start)
    int minStoppers = 1;
    int maxStoppers = 8;
    // Weights of the car kinds, by catalogue index (car, van, bus, truck).
    std::array<int, 4> kindWeights{64, 28, 4, 4};
    int iterations = 20'000;     // layouts judged in all
    int restartAfter = 1'500;    // layouts without a better one before starting afresh
    double temperature = 0.7;    // annealing temperature in repositioning swipes
    size_t maxStates = 300'000;  // a layout with more states is dropped
    int keepFrom = 0;            // the least repositioning worth keeping
    double seconds = 0;          // stop after this long (0: run every iteration; then the
                                 // search is the same for the same seed)
    // Rims of every layout no car may leave by (side:: bits): a yard of a park, shut by its
    // hedge. Fewer ways out box more cars in.
    uint8_t closed = 0;
    // Worth of one more car at equal depth: a fuller park looks like a real car park.
    double carWeight = 0.02;
    // Share of changes that add an empty row or column at a rim, when a bigger board of `sizes`
    // holds it: a deep small puzzle is the best seed of a deeper bigger one.
    double growShare = 0;
};

// One puzzle: a layout and its deepest state.
struct LayoutPuzzle {
    LaneLayout layout;
    BoardState start;
    int fewest = 0;
    int repositioning = 0;
    int trapsAtStart = 0;
    int trapAt = -1;               // first of the line's first three positions with a trap
    int layoutDepth = 0;           // the layout's deepest repositioning (the puzzle's or one more)
    double meanRepositioning = 0;  // over every full state of the layout
    double boxedShare = 0;         // share of cars that cannot leave at the start
    size_t states = 0;
    uint64_t family = 0;  // the search run it came from (near relatives share it)
};

// What a run did: layouts judged, those given up (too many states or no puzzle), the deepest.
struct SearchTally {
    uint64_t judged = 0;
    uint64_t dropped = 0;
    int deepest = -1;
};

class LayoutSearch {
public:
    LayoutSearch(const LevelDatabase& catalogues, uint64_t seed);

    // Runs the search; every puzzle judged with at least goal.keepFrom repositioning swipes
    // goes to keep (several per run and depth at most, the trap-bearing ones first).
    void Run(const LayoutGoal& goal, const std::function<void(const LayoutPuzzle&)>& keep);

    // The puzzle of one layout: its state of at least minCars cars (and all but maxMissing)
    // that needs the most swipes beyond one per car, or one swipe short of that when only such
    // a state has a trap among the first three positions of its line; the cars gone in it left
    // out; nullopt when the layout explodes or has no such state.
    std::optional<LayoutPuzzle> Judge(const LaneLayout& layout, int minCars = 1);

    // A random layout for the goal, its cars placed without overlap (start holds where).
    LaneLayout RandomLayout(const LayoutGoal& goal, BoardState* start = nullptr);
    // A small change to a puzzle's layout that keeps its start a placement without overlap: a
    // car moved to another free spot (perhaps turned or of another kind), added or removed, or
    // a stopper moved, added or removed. start follows the change.
    LaneLayout Mutate(const LaneLayout& layout, BoardState& start, const LayoutGoal& goal);
    // The layout one empty row or column bigger at a rim, within a size of goal.sizes (start
    // follows the shift); false when no size of the goal is bigger. The puzzle plays the same:
    // a car crosses the new line as it would the road beyond.
    bool Grow(LaneLayout& layout, BoardState& start, const LayoutGoal& goal);

    // Puzzles most fresh runs may start from besides the best of this search's own runs (the
    // deepest of a pool, say): the search then keeps working where depth was found before.
    void SetStartingPoints(std::vector<LayoutPuzzle> puzzles) { startingPoints_ = std::move(puzzles); }

    void SetMaxStates(size_t maxStates) { solver_ = RetrogradeSolver(maxStates); }
    void SetMaxMissing(int cars) { maxMissing_ = cars; }
    const SearchTally& Tally() const { return tally_; }

private:
    // A car of this kind on a random free spot of start (cars other than skip, stoppers);
    // its position along the lane goes to pos.
    std::optional<LaneCar> PlaceCar(const LaneLayout& layout, const BoardState& start, int kind,
                                    int skip, int& pos);
    // A stopper on a random cell free of the cars of start and of the other stoppers.
    std::optional<LayoutStopper> RandomStopper(const LaneLayout& layout, const BoardState* start,
                                               int skip = -1);
    int PickCarKind(const LayoutGoal& goal, const LaneLayout& layout);
    int PickStopperKind();
    // Plants up to `rings` rings of four cars; chained ones overlap the rings before them.
    void PlantRings(LaneLayout& l, BoardState& start, std::vector<CellRect>& centres, int rings,
                    bool chained);

    const LevelDatabase& db_;
    Rng rng_;
    RetrogradeSolver solver_;
    uint64_t seed_;
    int maxMissing_ = 64;
    SearchTally tally_;
    std::vector<LayoutPuzzle> startingPoints_;
};

}  // namespace levels
