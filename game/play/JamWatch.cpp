#include "game/play/JamWatch.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/LiveBoard.h"
#include "game/play/MovableController.h"
#include "tools/levels/Solver.h"

bool JamWatch::CarsAtRest() {
    for (const auto& ref : LevelObjectsSpawner::movables) {
        const MovableController* car = ref.Get();
        if (car == nullptr || !car->GetGameObject()->ActiveInHierarchy()) continue;
        if (car->isMoving || car->isCollisionMovement || car->IsFinishing) return false;
    }
    return true;
}

bool JamWatch::Jammed() {
    std::string why;
    const std::optional<LiveBoard> live = LiveBoard::Read(why);
    if (!live || live->Board().CarCount() == 0) return false;
    levels::Solver solver;
    return solver.Solvable(live->Board(), live->State(), BUDGET) ==
           levels::SolveStatus::Unsolvable;
}
