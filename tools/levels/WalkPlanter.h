// WalkPlanter: a pedestrian's walk added to a finished puzzle where it changes nothing the
// forward solver measures (the fewest swipes stay) and every swipe of the optimal line across
// it leaves a person a second of clear time. Walks lie on cells free at the start.
#pragma once

#include <optional>
#include <vector>

#include "game/model/Level.h"
#include "game/model/LevelDatabase.h"
#include "tools/levels/Rng.h"
#include "tools/levels/Solver.h"

namespace levels {

class WalkPlanter {
public:
    explicit WalkPlanter(size_t maxStates = 400'000) : maxStates_(maxStates) {}

    // The level with a walk and its pedestrian marker, or nullopt when none of `tries` random
    // walks kept the fewest swipes at `fewest` and fair to people. A walk that crosses no
    // lane is not taken: a pedestrian should be part of the puzzle.
    std::optional<Level> Plant(const LevelDatabase& db, const Level& level, int fewest, Rng& rng,
                               int tries = 60);

private:
    size_t maxStates_;
    Solver solver_;
};

}  // namespace levels
