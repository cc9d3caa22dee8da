// The exit route on the headless game scene: which road a car takes, the edge point, the
// forward and reverse turns, the segments round the one-way loop to the left-out road, the
// waiting rule and the report that wins the level.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameController.h"
#include "game/play/EnvironmentController.h"
#include "game/play/MovableController.h"
#include "support/TrafficWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using traffic_testing::LevelOf;
using traffic_testing::TrafficWorld;

// What a car did on its way out: the turns it made and where each began.
struct Route {
    int turns = 0;
    std::vector<Vec3> turnStarts;
    std::vector<int> roads;  // road number of each road it was on (1 left-out .. 4 top)
    bool finished = false;
    float seconds = 0.0f;
};

class ExitRouteTest : public TrafficWorld {
protected:
    int RoadIndex(const engine::Transform* road) const {
        const EnvironmentController* env = LevelController::Environment();
        if (road == env->leftOutRoad) return 1;
        if (road == env->bottomRoad) return 2;
        if (road == env->rightRoad) return 3;
        if (road == env->topRoad) return 4;
        return 0;
    }
    // Swipes the car and follows it until it has reported (or time runs out).
    Route Follow(MovableController* car, Vec2 swipe, float limit = 8.0f) {
        Route r;
        engine::Ref<MovableController> ref(car);
        car->TryMove(swipe);
        bool rotating = false;
        const int frames = static_cast<int>(limit * 60.0f);
        for (int i = 0; i < frames; ++i) {
            Step();
            r.seconds += 1.0f / 60.0f;
            if (car->IsFinishing) {
                const bool now = car->finishSnap.stage == FinishStage::ROTATING;
                if (now && !rotating) {
                    ++r.turns;
                    r.turnStarts.push_back(car->finishSnap.position);
                }
                rotating = now;
                const int road = RoadIndex(car->Road);
                if (r.roads.empty() || r.roads.back() != road) r.roads.push_back(road);
            }
            if (!LevelObjectsSpawner::IsMovablesEmpty() || r.turns > 0) {
                bool inList = false;
                for (const auto& m : LevelObjectsSpawner::movables) inList |= m.Get() == car;
                if (!inList && r.turns > 0) {
                    r.finished = true;
                    break;
                }
            }
        }
        return r;
    }
};

struct ExitCase {
    const char* name;
    int angle;
    glm::ivec2 cell;
    Vec2 swipe;
    int entryRoad;  // 1 left-out, 2 bottom, 3 right, 4 top
    bool reversing;
};

class ExitCaseTest : public ExitRouteTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCaseTest, ACarLeavesByItsRoadAndTurnsOnceMoreThanItDrivesSegments) {
    const ExitCase c = GetParam();
    // A 6 x 8 park with one car and a second one far off, so the first one's exit does not
    // end the level before the route is seen through.
    Play({LevelOf(6, 8, {{0, c.cell.x, c.cell.y, c.angle}, {0, 5, 6, 0}})});
    MovableController* car = Car(0);
    const Route r = Follow(car, c.swipe);
    ASSERT_TRUE(r.finished) << c.name;
    EXPECT_EQ(r.turns, c.entryRoad + 1) << c.name;
    ASSERT_FALSE(r.roads.empty());
    EXPECT_EQ(r.roads.front(), c.entryRoad) << c.name;
    EXPECT_EQ(r.roads.back(), 1) << c.name;  // always out by the left-out road
    // Segments follow the loop downstream: top, right, bottom, left-out.
    for (size_t i = 1; i < r.roads.size(); ++i) EXPECT_EQ(r.roads[i], r.roads[i - 1] - 1);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
    EXPECT_FALSE(GameController::WinStage);
    // The first turn starts at the park's edge, 2.5 beyond it when reversing.
    const Level* level = LevelController::CurrentLevel();
    const Vec3 edge = r.turnStarts.front();
    const float extra = c.reversing ? 2.5f : 0.0f;
    switch (c.entryRoad) {
        case 4:
            EXPECT_NEAR(edge.z, static_cast<float>(level->size.y) + extra, 1e-3f);
            break;
        case 3:
            EXPECT_NEAR(edge.x, static_cast<float>(level->size.x) + extra, 1e-3f);
            break;
        case 2:
            EXPECT_NEAR(edge.z, -extra, 1e-3f);
            break;
        default:
            EXPECT_NEAR(edge.x, -extra, 1e-3f);
    }
    // After the last turn it heads along +x, past the top of the park, out of the scene.
    EXPECT_NEAR(car->Euler().y, 90.0f, 0.5f);
    EXPECT_GT(car->Position().z, static_cast<float>(level->size.y) + 20.0f);
    EXPECT_FALSE(car->IsFinishing);
    EXPECT_FALSE(car->isMoving);
    EXPECT_EQ(Count(&AudioConfig::drivingAwayAudioClip), 1);
    EXPECT_EQ(EmojiCount(car, EmojiType::OnTheRoad), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, ExitCaseTest,
                         testing::Values(ExitCase{"up, forwards", 0, {2, 3}, {0, -60}, 4, false},
                                         ExitCase{"up, reversing", 180, {2, 3}, {0, -60}, 4, true},
                                         ExitCase{
                                             "right, forwards", 90, {3, 2}, {-60, 0}, 3, false},
                                         ExitCase{"down, forwards", 180, {0, 3}, {0, 60}, 2, false},
                                         ExitCase{"down, reversing", 0, {0, 3}, {0, 60}, 2, true},
                                         ExitCase{"left, forwards", 270, {2, 4}, {60, 0}, 1, false},
                                         ExitCase{"left, reversing", 90, {2, 4}, {60, 0}, 1, true}),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST_F(ExitRouteTest, TheLastCarOutWinsTheLevel) {
    Play({LevelOf(4, 6, {{0, 1, 2, 0}})});
    const Route r = Follow(Car(0), {0, -60});
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(GameController::WinStage);
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
    // Brisk: out of the park, round three corners and away in a few seconds.
    EXPECT_LT(r.seconds, 4.0f);
}

TEST_F(ExitRouteTest, AnExhaustTrailRidesOnTheCarUntilItIsOut) {
    Play({LevelOf(4, 6, {{0, 1, 2, 0}, {0, 3, 4, 0}})});
    MovableController* car = Car(0);
    car->TryMove({0, -60});
    StepSeconds(0.4f);
    ASSERT_TRUE(car->IsFinishing);
    ASSERT_TRUE(car->exhaustParticle);
    EXPECT_TRUE(car->exhaustParticle->GetGameObject()->IsChildOf(car->GetGameObject()));
    EXPECT_TRUE(car->exhaustParticle->GetGameObject()->ActiveInHierarchy());
    StepSeconds(5.0f);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
    // Switched off, which hands it back to its pool.
    EXPECT_FALSE(car->exhaustParticle->GetGameObject()->ActiveInHierarchy());
}

TEST_F(ExitRouteTest, ACarReachingTheTopRoadAheadOfAnotherWaitsForItToPass) {
    // Two cars leave upwards at once; the one further along the top road (column 4) has the
    // other coming up behind it and waits; the one behind never waits.
    Play({LevelOf(8, 6, {{0, 0, 3, 0}, {0, 4, 3, 0}, {0, 7, 4, 0}})});
    MovableController* behind = Car(0);
    MovableController* ahead = Car(1);
    behind->TryMove({0, -60});
    ahead->TryMove({0, -60});
    bool aheadWaited = false, behindWaited = false;
    float aheadLeftRoadAt = -1.0f;
    for (int i = 0; i < 360; ++i) {
        Step();
        aheadWaited |= ahead->IsWaitingForOtherCarToPass;
        behindWaited |= behind->IsWaitingForOtherCarToPass;
        if (aheadLeftRoadAt < 0 && ahead->finishSnap.stage == FinishStage::MOVING_IN_PARKING) {
            aheadLeftRoadAt = behind->Position().x;
        }
    }
    EXPECT_TRUE(aheadWaited);
    EXPECT_FALSE(behindWaited);
    EXPECT_EQ(EmojiCount(ahead, EmojiType::Wait), 1);
    EXPECT_GE(Horns(), 1);
    // The waiting car went on only once the other one had passed it.
    EXPECT_GT(aheadLeftRoadAt, 4.5f);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
}

TEST_F(ExitRouteTest, EndPointsLieOnTheLanesAroundThePark) {
    Play({LevelOf(6, 8, {{0, 0, 3, 0}})});
    const auto& end = EnvironmentController::EndPos;
    // Top road end at the right corner of its lane, right road end just above the bottom
    // road's lane, bottom road end at the left corner, left-out end far above the park.
    EXPECT_NEAR(end[3].z, 8.0f + 2.5f, 1e-3f);
    EXPECT_NEAR(end[3].x, 6.25f, 1e-3f);
    EXPECT_NEAR(end[2].x, 6.0f + 2.5f, 1e-3f);
    EXPECT_NEAR(end[2].z, -0.3f, 1e-3f);
    EXPECT_NEAR(end[1].z, -2.5f, 1e-3f);
    EXPECT_NEAR(end[1].x, -0.25f, 1e-3f);
    EXPECT_NEAR(end[0].x, -2.5f, 1e-3f);
    EXPECT_GT(end[0].z, 8.0f + 20.0f);
}

}  // namespace
