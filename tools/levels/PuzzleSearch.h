// PuzzleSearch: levels made by search, the solver as the judge. A board starts as a random
// fill that straight exits empty, then simulated annealing moves, adds and removes cars and
// stoppers, keeping only boards the solver can empty, towards a band of repositioning swipes
// (fewest minus cars) and, where asked, a trap swipe among the first three of the optimal line.
// Deterministic for a seed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/model/LevelDatabase.h"
#include "tools/levels/DepthGauge.h"
#include "tools/levels/Rng.h"
#include "tools/levels/Solver.h"

namespace levels {

struct PuzzleGoal {
    int width = 6;
    int height = 6;
    int minCars = 8;
    int maxCars = 12;
    int minStoppers = 1;
    int maxStoppers = 5;
    int minRepositioning = 2;  // the band aimed at
    int maxRepositioning = 4;
    int rings = 0;             // rings of four cars planted at the start (each needs a shift)
    int ringTries = 20;        // random spots tried for the rings, all together
    bool wantTrap = false;     // a trap swipe among the first three of the optimal line
    bool pedestrian = false;   // a walk, fair to a person on every swipe across it
    // Weights of the car kinds, by catalogue index (car, van, bus, truck).
    std::array<int, 4> kindWeights{80, 20, 0, 0};
    int iterations = 2000;     // annealing steps (solver calls) at most
    // The rings planted at the start stay as they are (the search adds and moves pieces
    // around them): every ring keeps its shift, so the search starts from depth it cannot lose.
    bool keepRings = false;
    // Annealing temperature at the first step (it cools to a twentieth of a swipe): high
    // wanders widely, low climbs.
    double temperature = 1.2;
    size_t maxStates = 150'000;  // budget of one solve: keeps every level quick for the bot
};

struct FoundPuzzle {
    Level level;  // kinds point into the catalogues given to PuzzleSearch
    Depth depth;  // measured over the whole line
    int iterations = 0;
};

class PuzzleSearch {
public:
    PuzzleSearch(const LevelDatabase& catalogues, uint64_t seed);

    // The best level found for the goal (in the band when it could be reached), or nullopt
    // when not even a solvable start was found.
    std::optional<FoundPuzzle> Find(const PuzzleGoal& goal);

private:
    struct Piece {
        int kind = 0;  // catalogue index
        CellRect cells;
        int angle = 0;
    };
    struct Candidate {
        std::vector<Piece> cars, stoppers;
        std::vector<glm::ivec2> walk;
        std::vector<CellRect> reserved;  // kept free of new pieces (the rings' free cells)
        int fixedCars = 0, fixedStoppers = 0;  // the first ones, left alone (PuzzleGoal::keepRings)
    };
    struct Score {
        int repositioning = -1;
        bool trap = false;
        double value = -1e9;
    };

    Level ToLevel(const Candidate& c, const PuzzleGoal& goal) const;
    std::optional<Board> ToBoard(const Candidate& c, const PuzzleGoal& goal) const;
    std::optional<Score> Judge(const Candidate& c, const PuzzleGoal& goal);

    bool InBand(const Score& s, const PuzzleGoal& goal) const;
    std::optional<Candidate> Start(const PuzzleGoal& goal);
    Candidate Mutate(const Candidate& c, const PuzzleGoal& goal);
    // A random free spot for a piece of this kind (car or stopper); nullopt when none turned up.
    std::optional<Piece> Place(const Candidate& c, const PuzzleGoal& goal, bool car, int kind,
                               int skip = -1, bool skipCar = true);
    int PickCarKind(const PuzzleGoal& goal);
    int PickStopperKind();
    bool FairToPeople(const Board& board, const std::vector<glm::ivec2>& walk,
                      const std::vector<Move>& line) const;

    const LevelDatabase& db_;
    Rng rng_;
    Solver solver_;
    DepthGauge gauge_;
};

}  // namespace levels
