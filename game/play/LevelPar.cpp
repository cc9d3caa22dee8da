#include "game/play/LevelPar.h"

#include <string>

#include "engine/core/Log.h"
#include "tools/levels/Solver.h"

int LevelPar::Of(const Level* level) {
    if (level == nullptr) return -1;
    int par = -1;
    try {
        levels::Solver solver;
        const levels::SolveResult r = solver.Solve(levels::Board::FromLevel(*level));
        if (r.status == levels::SolveStatus::Solved) par = r.fewestSwipes;
    } catch (const levels::BoardError& e) {
        engine::Log::Warning(std::string("LevelPar: the level cannot be read as a board: ") +
                             e.what());
    }
    return par;
}
