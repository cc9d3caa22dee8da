// Shipped levels played to the end on the headless game scene, every swipe a finger's drag
// through the input queue and the UI's pointer dispatch. The level tool's solver picks the
// swipes (waiting for a gate's phase as the bot does); after each one the live cars must stand
// exactly where the tool's swipe model puts them, and the last car out wins the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/flow/GameController.h"
#include "game/model/GridPlacement.h"
#include "game/model/LevelDatabase.h"
#include "game/model/TutorialDatabase.h"
#include "game/play/MovableController.h"
#include "game/play/ObstacleController.h"
#include "game/play/TutorialController.h"
#include "game/play/UITouchHandler.h"
#include "support/TrafficWorld.h"
#include "tools/levels/Board.h"
#include "tools/levels/Solver.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Dir = TutorialInfo::SwipeDirection;

constexpr float DRAG = 160.0f;  // pixels a swipe travels

class PlayThroughTest : public traffic_testing::TouchWorld {
protected:
    static std::shared_ptr<const LevelDatabase> Shipped() {
        static std::shared_ptr<const LevelDatabase> db(LevelDatabase::Load());
        return db;
    }

    // A screen point on the car whose ray from the camera meets this car first (a finger
    // presses where the car can be seen).
    static std::optional<Vec2> PressPoint(MovableController* car) {
        const float half = static_cast<float>(car->Length()) * 0.5f - 0.3f;
        for (float along : {0.0f, half, -half, half * 0.5f, -half * 0.5f}) {
            const Vec3 p = car->Position() + car->Forward() * along + Vec3(0, 0.5f, 0);
            const Vec2 screen = ScreenOf(p);
            engine::RaycastHit hit;
            const engine::Ray ray = CameraController::MainCamera->ScreenPointToRay(screen);
            if (engine::Physics::Raycast(ray, 200.0f, engine::LayerMask::Of(8), &hit) &&
                hit.gameObject == car->GetGameObject()) {
                return screen;
            }
        }
        return std::nullopt;
    }

    static Vec2 FingerTravel(Dir d) {
        switch (d) {
            case Dir::Left:
                return {-DRAG, 0};
            case Dir::Right:
                return {DRAG, 0};
            case Dir::Top:
                return {0, DRAG};
            default:
                return {0, -DRAG};
        }
    }

    // Quiet: no car in the park moves or bounces (cars already out on the roads may drive on).
    bool Quiet(const Level& level) const {
        for (const auto& ref : LevelObjectsSpawner::movables) {
            const MovableController* car = ref.Get();
            if (car == nullptr) continue;
            if (car->isCollisionMovement) return false;
            if (car->IsFinishing) {
                const Vec3 p = car->Position();
                const float margin = static_cast<float>(car->Length()) * 0.5f + 0.2f;
                const bool inPark = p.x > -margin && p.x < level.size.x + margin && p.z > -margin &&
                                    p.z < level.size.y + margin;
                if (inPark) return false;
                continue;
            }
            if (car->isMoving) return false;
        }
        return true;
    }

    void WaitQuiet(const Level& level) {
        for (int i = 0; i < 600 && !Quiet(level); ++i) Step();
        Step(2);
    }

    // Waits for the moment the level's gates switch to the phase a swipe relies on, so the whole
    // phase is left for the drive (a gate with a car in it stays open and is not waited for).
    void WaitForGates(levels::GatePhase phase) {
        if (phase == levels::GatePhase::Any) return;
        const bool wantClosed = phase == levels::GatePhase::Closed;
        const auto gates = [] {
            std::vector<ObstacleController*> out;
            for (const auto& ref : LevelObjectsSpawner::obstacles) {
                if (ref && ref->isMoving && ref->blockingCollider) out.push_back(ref.Get());
            }
            return out;
        }();
        const auto ready = [&] {
            for (ObstacleController* g : gates) {
                if (g->IsCarInTheWay()) continue;
                if (g->blockingCollider->Enabled() != wantClosed) return false;
            }
            return true;
        };
        bool was = ready();
        for (int i = 0; i < 60 * 8; ++i) {
            Step();
            const bool now = ready();
            if (now && !was) return;
            was = now;
        }
    }

    // Plays the level the scene started on to its end; returns the swipes made.
    int PlayToTheEnd() {
        const Level& level = *LevelController::CurrentLevel();
        const levels::Board board = levels::Board::FromLevel(level);
        std::map<int, MovableController*> byId;
        for (int i = 0; i < LevelObjectsSpawner::MovablesCount(); ++i) byId[i] = Car(i);

        levels::BoardState state = board.Start();
        std::vector<levels::Move> plan;
        const TutorialInfo* tutorial = TutorialController::tutorial;
        if (TutorialController::Active && tutorial != nullptr) {
            // The tutorial prescribes the swipes; the model must accept each of them.
            for (const auto& s : tutorial->steps) {
                for (int c = 0; c < board.CarCount(); ++c) {
                    if (board.Cars()[static_cast<size_t>(c)].id != s.carId) continue;
                    const auto direction = board.DirectionOf(c, s.direction);
                    EXPECT_TRUE(direction.has_value()) << "tutorial step on car " << s.carId;
                    if (direction) plan.push_back({c, *direction, levels::GatePhase::Any});
                }
            }
        } else {
            levels::Solver solver;
            const levels::SolveResult solved = solver.Solve(board);
            EXPECT_EQ(solved.status, levels::SolveStatus::Solved);
            plan = solved.moves;
        }

        int swipes = 0;
        for (const levels::Move& m : plan) {
            WaitQuiet(level);
            const levels::BoardCar& info = board.Cars()[static_cast<size_t>(m.car)];
            MovableController* car = byId[info.id];
            // During a tutorial the next car takes swipes once the hand has moved on to it.
            for (int i = 0; i < 120 && !car->IsInteractable; ++i) Step();
            WaitForGates(m.gate);
            const std::optional<Vec2> at = PressPoint(car);
            EXPECT_TRUE(at.has_value()) << "car " << info.id << " cannot be touched";
            if (!at) return swipes;
            Swipe(*at, *at + FingerTravel(board.Swipe(m.car, m.direction)));
            ++swipes;
            EXPECT_TRUE(board.Apply(state, m));
            WaitQuiet(level);
            // Every car still parked stands on the cell the model gives it.
            for (int c = 0; c < board.CarCount(); ++c) {
                const levels::BoardCar& bc = board.Cars()[static_cast<size_t>(c)];
                MovableController* live = byId[bc.id];
                if (state.Get(c) == levels::BoardState::GONE) {
                    EXPECT_TRUE(live->IsFinishing || !live->isMoving)
                        << "car " << bc.id << " should have left after swipe " << swipes;
                    continue;
                }
                const auto cell =
                    GridPlacement::CellFromWorld(live->Data.movableObject->size, live->Position(),
                                                 live->Data.angle, level.size.y);
                EXPECT_TRUE(cell.has_value()) << "car " << bc.id << " is off the grid";
                if (cell) {
                    EXPECT_EQ(*cell, board.CarAnchor(state, c))
                        << "car " << bc.id << " after swipe " << swipes << "\n"
                        << board.Render(state);
                }
            }
        }
        for (int i = 0; i < 60 * 12 && !GameController::WinStage; ++i) Step();
        return swipes;
    }
};

// Levels without pedestrians (the model does not know them; the bot waits for them), from the
// two tutorial levels to the parks of two yards of the hard levels.
bool WithoutPedestrians(const LevelDatabase& db, const Level& level) {
    for (const ObstacleData& o : level.obstacles) {
        if (db.IsPedestrianMarker(o)) return false;
    }
    return true;
}

class ShippedLevelTest : public PlayThroughTest, public testing::WithParamInterface<int> {};

TEST_P(ShippedLevelTest, IsWonBySwipesThatLeaveEveryCarWhereTheModelSays) {
    ASSERT_TRUE(
        WithoutPedestrians(*Shipped(), Shipped()->levels[static_cast<size_t>(GetParam() - 1)]));
    Start(Shipped(), GetParam());
    Settle();
    ASSERT_TRUE(UITouchHandler::Enabled);
    const int cars = LevelObjectsSpawner::MovablesCount();
    const double start = engine::Time::TimeSinceStart();
    const int swipes = PlayToTheEnd();
    RecordProperty("seconds", std::to_string(engine::Time::TimeSinceStart() - start));
    EXPECT_GE(swipes, cars);
    EXPECT_TRUE(GameController::WinStage) << "level " << GetParam();
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
    EXPECT_FALSE(GameController::LevelFailed);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest,
                         testing::Values(1, 2, 3, 4, 5, 8, 13, 23, 35, 41, 51, 71, 125, 156, 203,
                                         253, 301, 357, 399),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
