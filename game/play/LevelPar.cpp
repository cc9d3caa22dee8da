#include "game/play/LevelPar.h"

#include <string>

#include "engine/core/Log.h"
#include "game/model/Level.h"
#include "tools/levels/Solver.h"

namespace {

// The level the par was last worked out for, as it was then (a level record may be edited or
// another one loaded at the same address), and its par.
struct Known {
    bool valid = false;
    const Level* address = nullptr;
    Level level;
    int par = -1;

    bool Holds(const Level& l) const {
        return valid && address == &l && level.size == l.size &&
               level.movableObjects == l.movableObjects && level.obstacles == l.obstacles &&
               level.wayPoints == l.wayPoints;
    }
};

Known& Last() {
    static Known known;
    return known;
}

// Throws BoardError when the level cannot be read as a board.
int Solve(const Level& level) {
    levels::Solver solver;
    const levels::SolveResult r = solver.Solve(levels::Board::FromLevel(level));
    return r.status == levels::SolveStatus::Solved ? r.fewestSwipes : -1;
}

void Keep(const Level& level, int par) {
    Known& known = Last();
    known.address = &level;
    known.level = level;
    known.par = par;
    known.valid = true;
}

}  // namespace

void LevelPar::Prepare(const Level* level) {
    if (level == nullptr || Last().Holds(*level)) return;
    try {
        Keep(*level, Solve(*level));
    } catch (const levels::BoardError&) {
        Last().valid = false;
    }
}

int LevelPar::Of(const Level* level) {
    if (level == nullptr) return -1;
    if (Last().Holds(*level)) return Last().par;
    int par = -1;
    try {
        par = Solve(*level);
        Keep(*level, par);
    } catch (const levels::BoardError& e) {
        engine::Log::Warning(std::string("LevelPar: the level cannot be read as a board: ") +
                             e.what());
    }
    return par;
}
