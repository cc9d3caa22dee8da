/*
 * Turns the scene's live objects into the solver's board on request. ReadInto gathers active cars,
 * obstacles and gates into scratch lists, compares them with the inputs of the last build, and
 * either copies the remembered board or rebuilds it, adding the pedestrian walk last. The memo and
 * the scratch lists are statics shared by all LiveBoard instances, so two reads must not overlap.
 * Reserve sizes the shared lists as well as the instance's own.
 */
#include "game/play/LiveBoard.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/model/GridPlacement.h"
#include "game/model/Level.h"
#include "game/model/LevelDatabase.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/ObstacleController.h"
#include "game/play/PeopleController.h"

int LiveBoard::CarId(const Level& level, const MovableController& car) {
    // The car keeps its starting record; records of one level never repeat (cells differ).
    for (size_t i = 0; i < level.movableObjects.size(); ++i) {
        if (level.movableObjects[i] == car.Data) return static_cast<int>(i);
    }
    return -1;
}

// Works as a board index because ReadInto appends to cars_ and to the board's car list in the same
// step; the two orders must stay equal.
int LiveBoard::IndexOf(int carId) const {
    for (size_t i = 0; i < cars_.size(); ++i) {
        if (cars_[i].id == carId) return static_cast<int>(i);
    }
    return -1;
}

glm::ivec2 LiveBoard::Anchor(int boardCar) const {
    return board_.CarAnchor(State(), boardCar);
}

namespace {

// Room the lists of a read are given up front: every car a board holds, and obstacles, gates
// and walk runs well past any level's.
constexpr int kRoomCars = levels::BoardState::MAX_CARS;
constexpr int kRoomObstacles = 64;
constexpr int kRoomGates = 8;
constexpr int kRoomWalkRuns = 32;

// The last board built and the pieces it was built from: while nothing moves (most frames)
// the bot would build the same board again every frame.
struct BoardMemo {
    bool valid = false;
    int width = 0, height = 0;
    std::vector<levels::PlacedPiece> cars, obstacles, gates;
    std::vector<int> ids;
    levels::Board board;

    const levels::Board* Find(int w, int h, const std::vector<levels::PlacedPiece>& c,
                              const std::vector<levels::PlacedPiece>& o,
                              const std::vector<levels::PlacedPiece>& g,
                              const std::vector<int>& i) const {
        // The cheap comparisons come first. Lists compare element by element, so the same pieces
        // in another order count as a change and cause a rebuild.
        if (!valid || w != width || h != height || i != ids || c != cars || o != obstacles ||
            g != gates) {
            return nullptr;
        }
        return &board;
    }
};

BoardMemo& Memo() {
    static BoardMemo memo;
    return memo;
}

// The pieces of the live level, gathered afresh each read into lists that keep their room.
struct Gathered {
    std::vector<levels::PlacedPiece> cars, obstacles, gates;
    std::vector<int> ids;
};

Gathered& Scratch() {
    // A second call empties the lists an earlier caller still holds by reference; clear() keeps
    // their capacity, which saves the allocations.
    static Gathered gathered;
    gathered.cars.clear();
    gathered.obstacles.clear();
    gathered.gates.clear();
    gathered.ids.clear();
    return gathered;
}

}  // namespace

std::optional<LiveBoard> LiveBoard::Read(std::string& why) {
    LiveBoard live;
    if (!ReadInto(live, why)) return std::nullopt;
    return live;
}

void LiveBoard::Reserve() {
    board_.Reserve(kRoomCars, kRoomObstacles, kRoomGates, kRoomWalkRuns);
    cars_.reserve(kRoomCars);
    BoardMemo& memo = Memo();
    memo.board.Reserve(kRoomCars, kRoomObstacles, kRoomGates, kRoomWalkRuns);
    for (auto* pieces : {&memo.cars, &memo.obstacles, &memo.gates}) pieces->reserve(kRoomObstacles);
    memo.ids.reserve(kRoomCars);
    Gathered& gathered = Scratch();
    for (auto* pieces : {&gathered.cars, &gathered.obstacles, &gathered.gates}) {
        pieces->reserve(kRoomObstacles);
    }
    gathered.ids.reserve(kRoomCars);
}

// After false, `live` is not usable: cars_ may hold part of the cars while board_ is still the one
// from an earlier read.
bool LiveBoard::ReadInto(LiveBoard& live, std::string& why) {
    live.cars_.clear();
    live.level_ = LevelController::CurrentLevel();
    if (live.level_ == nullptr) {
        why = "no level is running";
        return false;
    }
    const Level& level = *live.level_;
    const int height = level.size.y;

    Gathered& gathered = Scratch();
    auto& cars = gathered.cars;
    auto& obstacles = gathered.obstacles;
    auto& gates = gathered.gates;
    auto& ids = gathered.ids;
    for (const auto& ref : LevelObjectsSpawner::movables) {
        MovableController* car = ref.Get();
        if (car == nullptr || !car->GetGameObject()->ActiveInHierarchy()) continue;
        if (car->Data.movableObject == nullptr) {
            why = fmt::format("car \"{}\" has no kind", car->Name());
            return false;
        }
        const int id = CarId(level, *car);
        const glm::ivec2 size = car->Data.movableObject->size;
        const int angle = car->Data.angle;
        // The cell is worked out from the transform, so a car that has driven is read where it
        // stands and not where its record put it.
        const auto cell =
            GridPlacement::CellFromWorld(size, car->GetTransform()->Position(), angle, height);
        if (!cell) {
            const engine::Vec3 p = car->GetTransform()->Position();
            why = fmt::format("car {} stands off the grid at ({:.2f}, {:.2f})", id, p.x, p.z);
            return false;
        }
        // cars, ids and live.cars_ grow together, one entry per accepted car; an early `continue`
        // between them would shift the indices.
        cars.push_back({size, *cell, angle});
        ids.push_back(id);
        live.cars_.push_back({engine::Ref<MovableController>(car), id});
    }
    for (const auto& ref : LevelObjectsSpawner::obstacles) {
        const ObstacleController* o = ref.Get();
        if (o == nullptr || o->Data.obstacle == nullptr) continue;
        if (!o->GetGameObject()->ActiveInHierarchy()) continue;
        // The pedestrian marker blocks no cell here; its effect comes in through SetWalk below.
        if (o->Data.obstacle->catalogueIndex == LevelDatabase::PEDESTRIAN_MARKER) continue;
        const levels::PlacedPiece piece{o->Data.obstacle->size, o->Data.position, o->Data.angle};
        (o->isMoving ? gates : obstacles).push_back(piece);
    }
    try {
        BoardMemo& memo = Memo();
        if (const levels::Board* same =
                memo.Find(level.size.x, level.size.y, cars, obstacles, gates, ids)) {
            live.board_ = *same;
        } else {
            // Cleared before the rebuild because Rebuild may throw. A half-built board then stays
            // unmatched, and the next read builds afresh instead of returning it.
            memo.valid = false;
            memo.board.Rebuild(level.size.x, level.size.y, cars, obstacles, gates, ids);
            memo.width = level.size.x;
            memo.height = level.size.y;
            memo.cars = cars;
            memo.obstacles = obstacles;
            memo.gates = gates;
            memo.ids = ids;
            memo.valid = true;
            live.board_ = memo.board;
        }
        // The walk rules the swipes only while a pedestrian paces it.
        bool walking = false;
        for (const auto& ref : LevelObjectsSpawner::peoples) {
            walking |= ref.Get() != nullptr && ref->GetGameObject()->ActiveInHierarchy();
        }
        // The walk goes on the copy, not on memo.board, so the memo stays free of it and the key
        // needs no pedestrian state.
        if (walking) live.board_.SetWalk(level.wayPoints);
    } catch (const levels::BoardError& e) {
        why = e.what();
        return false;
    }
    return true;
}
