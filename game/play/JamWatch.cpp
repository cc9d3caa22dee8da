#include "game/play/JamWatch.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/play/GameState.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/UITouchHandler.h"
#include "game/play/LiveBoard.h"
#include "game/play/MovableController.h"
#include "tools/levels/Solver.h"

namespace {

// Kept from check to check: the board's lists and the solver's tables keep their room, so a
// check after a swipe allocates only when a search outgrows them.
struct CheckRoom {
    LiveBoard live;
    levels::Solver solver;
    CheckRoom() {
        live.Reserve();
        solver.Reserve(JamWatch::ROOM);
    }
};

CheckRoom& Room() {
    static CheckRoom room;
    return room;
}

}  // namespace

JamWatch::JamWatch() {
    Room();
}

bool JamWatch::CarsAtRest() {
    for (const auto& ref : LevelObjectsSpawner::movables) {
        const MovableController* car = ref.Get();
        if (car == nullptr || !car->GetGameObject()->ActiveInHierarchy()) continue;
        if (car->isMoving || car->isCollisionMovement || car->IsFinishing) return false;
    }
    return true;
}

std::optional<bool> JamWatch::Poll() {
    if (GameState::WinStage || GameState::LevelFailed || LevelController::isReplaying ||
        LevelController::swipes == 0) {
        // A level as it starts can always be emptied; the watch begins with the first swipe.
        return false;
    }
    const Level* level = LevelController::CurrentLevel();
    if (level == nullptr || !UITouchHandler::Enabled) return std::nullopt;
    if (level == level_ && LevelController::swipes == swipes_) return std::nullopt;
    if (!CarsAtRest()) return std::nullopt;
    level_ = level;
    swipes_ = LevelController::swipes;
    return Jammed();
}

bool JamWatch::Jammed() {
    CheckRoom& room = Room();
    LiveBoard& live = room.live;
    levels::Solver& solver = room.solver;
    std::string why;
    const bool jammed = LiveBoard::ReadInto(live, why) && live.Board().CarCount() > 0 &&
                        solver.Solvable(live.Board(), live.State(), BUDGET) ==
                            levels::SolveStatus::Unsolvable;
    live.ForgetCars();  // no handles into the scene kept between checks
    return jammed;
}
