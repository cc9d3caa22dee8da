// Generator: random solvable levels of a given shape, graded by fewest swipes and by how many
// first swipes lead into a dead end; deterministic for a seed.
//
// Cars are placed one by one so that each has a straight way out past the cars placed before
// it (so the board empties in reverse placement order), except a share of "blocked" cars that
// may need other cars shifted first. The solver then keeps only boards it can decide.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/model/LevelDatabase.h"
#include "tools/levels/Rng.h"
#include "tools/levels/Solver.h"

namespace levels {

struct ShapeOptions {
    int width = 6;
    int height = 6;
    int minCars = 4;
    int maxCars = 6;
    int obstacles = 0;        // static obstacles (kinds 0-6 and 8)
    int gates = 0;            // moving gates (kind 7); the model expects at most one
    bool pedestrian = false;  // a walking path and a pedestrian on it
    // Weights of the car kinds, by catalogue index.
    std::array<int, 4> kindWeights{70, 30, 0, 0};
    double blockedShare = 0.1;   // cars placed without a way out at placement time
    double turnedAngles = 0.1;   // share of angles written as -90, -180, -270
    size_t maxStates = 400'000;  // solver budget per search
    // Locked corners: four cars boxed in by each other and four cones, opened by shifting one of
    // them first; each adds one swipe beyond one per car. Needs a board of at least 6x6.
    int lockedCorners = 0;
    // With locked corners: at most this many cars may leave before a corner is opened (the
    // search tries every order of those, so few keep it quick).
    int freeBeforeCorners = 7;
    int hardenTries = 0;     // attempts to move a car into a spot that makes the board harder
    int maxExtraSwipes = 3;  // hardening stops here
};

struct LevelMetrics {
    int cars = 0;
    int fewestSwipes = 0;
    int extraSwipes = 0;  // fewest swipes beyond one per car
    int firstMoves = 0;
    int deadFirstMoves = 0;
    int freeAtStart = 0;      // cars that can leave at once
    int exitRounds = 0;       // rounds of "every car that can leave, leaves" after the extra swipes
    size_t states = 0;        // all searches
    size_t searchStates = 0;  // the fewest-swipes search

    double DeadEndShare() const {
        return firstMoves == 0 ? 0.0 : static_cast<double>(deadFirstMoves) / firstMoves;
    }
    // One number to rank candidates: extra swipes weigh most, then traps, then size.
    double Difficulty() const {
        return extraSwipes * 3.0 + DeadEndShare() * 6.0 + exitRounds * 0.4 + cars * 0.04 -
               (cars == 0 ? 0.0 : 2.0 * freeAtStart / cars);
    }
};

struct GeneratedLevel {
    Level level;  // kinds point into the generator's catalogues
    LevelMetrics metrics;
    std::vector<Move> solution;
};

class Generator {
public:
    Generator(const LevelDatabase& catalogues, uint64_t seed);

    // One level of the shape, or nullopt when none was found within `attempts` boards.
    std::optional<GeneratedLevel> Generate(const ShapeOptions& shape, int attempts = 200);
    // Solves and grades a level; nullopt when it is unsolvable or too big to decide.
    std::optional<LevelMetrics> Grade(const Level& level, size_t maxStates,
                                      std::vector<Move>* solution = nullptr);

    Rng& Random() { return rng_; }

    // Gives the level a new walking path on cells free of cars and obstacles, one with which it
    // stays solvable (the pedestrian's walk rules the swipes); the metrics with it, or nullopt
    // (level unchanged) when no such path turned up in `attempts` tries.
    std::optional<LevelMetrics> ReplaceWalk(Level& level, size_t maxStates, int attempts = 200);

    // Moves single cars along their own lanes into spots that keep the level solvable but need
    // more swipes (or leave more first swipes in a dead end); true when it got harder.
    bool Harden(GeneratedLevel& level, const ShapeOptions& shape);

private:
    std::optional<Level> Build(const ShapeOptions& shape);

    const LevelDatabase& db_;
    Rng rng_;
    Solver solver_;
};

// A text key equal for two levels with the same pieces in any record order.
std::string LevelKey(const Level& level);

}  // namespace levels
