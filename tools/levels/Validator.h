// Validator: checks a level database against the game's rules (kinds and pools, footprints,
// pedestrian markers and paths, tutorial steps, solvability) and grades every level.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "game/model/LevelDatabase.h"
#include "game/model/TutorialDatabase.h"
#include "tools/levels/Solver.h"

namespace levels {

struct LevelCheck {
    int index = 0;
    glm::ivec2 size{0, 0};
    int cars = 0;
    int obstacles = 0;  // real obstacles, gates included
    int gates = 0;
    int pedestrians = 0;  // markers that place a pedestrian (on way point 0)
    SolveStatus status = SolveStatus::Unknown;
    int fewestSwipes = -1;
    int firstMoves = 0;
    int deadFirstMoves = 0;
    int unknownFirstMoves = 0;
    size_t states = 0;
    double milliseconds = 0;
    std::vector<std::string> errors;

    double DeadEndShare() const {
        return firstMoves == 0 ? 0.0 : static_cast<double>(deadFirstMoves) / firstMoves;
    }
};

class Validator {
public:
    explicit Validator(size_t maxStates = 2'000'000) : maxStates_(maxStates) {}

    // Pool names the spawner gives a kind ("Movable_1x2", "Obstacle_4").
    static std::string PoolName(const MovableObject& kind);
    static std::string PoolName(const Obstacle& kind);

    // Catalogue problems (names, pools, the marker kind), one message each.
    std::vector<std::string> CheckCatalogues(const LevelDatabase& db) const;
    // Structure and solvability of level index; solve=false skips the search.
    LevelCheck CheckLevel(const LevelDatabase& db, int index, bool solve = true);
    // Every tutorial step names a car still in the level and a swipe that moves it; level 0
    // follows the first-level rules (three cars, the first step on car 2).
    std::vector<std::string> CheckTutorials(const LevelDatabase& db,
                                            const TutorialDatabase& tutorials) const;
    // Pairs of levels that are the same puzzle, also when one is the other turned or mirrored.
    std::vector<std::string> CheckDuplicates(const LevelDatabase& db) const;
    // Every swipe of `line` that crosses the walk leaves a person at least a second in which the
    // pedestrian is clear of the cells it sweeps; one message per swipe that does not.
    static std::vector<std::string> CheckWalkWindows(const Board& board,
                                                     const std::vector<glm::ivec2>& wayPoints,
                                                     const std::vector<Move>& line);

private:
    size_t maxStates_;
    Solver solver_;
};

}  // namespace levels
