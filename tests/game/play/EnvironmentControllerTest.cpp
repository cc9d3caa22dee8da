// The environment on the headless game scene: the layout around the grid, the end points, the
// slide to the next level, the pattern blend, copying from another environment and the reward.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flow/GameController.h"
#include "game/play/EnvironmentController.h"
#include "game/play/LevelController.h"
#include "game/play/UIController.h"
#include "game/play/UITouchHandler.h"
#include "kit/bridge/AdsManager.h"
#include "support/GameWorld.h"

namespace {

using engine::Vec3;
using game_testing::GameWorld;

// Starts parks of known size and compares the parts an EnvironmentController has placed with
// coordinates worked out by hand from the columns and rows. The tests reach the environment
// through Env(), step frames where a slide, swap or blend has to run, and read back transforms,
// the blend coefficient or coins. End points exist twice, as road transforms and in the static
// EndPos table, and the two have to agree. WinStage and the ad switch are static too, so a test
// that turns one on turns it off again.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-3f)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
        << ", " << b.z << ")";
}

class EnvironmentTest : public GameWorld {
protected:
    // Looks the environment up on each call, so after a swap it gives the replacement, while a
    // pointer kept earlier still names the old one.
    static EnvironmentController* Env() { return LevelController::Environment(); }
};

TEST_F(EnvironmentTest, TheLayoutFollowsTheGrid) {
    // Park takes columns, then rows. With 6 and 12 the right road lands at x = 6 + 0.25 and z = 12
    // + 0.25, and the top ground at z = 12 + 5.
    Start(Database({Park(6, 12)}));
    EnvironmentController* e = Env();
    ASSERT_NE(e, nullptr);
    ExpectNear(e->topEnvironment->Position(), {0, 0, 17}, "top ground");
    ExpectNear(e->rightEnvironment->Position(), {11, 0, 12}, "right ground");
    ExpectNear(e->bottomEnvironment->Position(), {6, 0, -5}, "bottom ground");
    ExpectNear(e->topRoad->Position(), {-0.25f, 0, 12.25f}, "top road");
    ExpectNear(e->rightRoad->Position(), {6.25f, 0, 12.25f}, "right road");
    ExpectNear(e->bottomRoad->Position(), {6.25f, 0, -0.25f}, "bottom road");
    // Borders are centred on their side and scaled to its length less 1.5: 12 rows give 6 and
    // 10.5, 6 columns give 3 and 4.5.
    EXPECT_NEAR(e->leftBorder->LocalPosition().z, 6.0f, 1e-4f);
    EXPECT_NEAR(e->rightBorder->LocalPosition().z, 6.0f, 1e-4f);
    EXPECT_NEAR(e->leftBorder->LocalScale().x, 10.5f, 1e-4f);
    EXPECT_NEAR(e->topBorder->LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(e->bottomBorder->LocalPosition().z, 3.0f, 1e-4f);
    EXPECT_NEAR(e->topBorder->LocalScale().x, 4.5f, 1e-4f);
    ExpectNear(e->bottomParking->Position(), {6.25f, 0, 4.75f}, "bottom parking");
    ExpectNear(e->bottomParking->LocalScale(), {6.5f, 1, 5}, "bottom parking size");
    ExpectNear(e->middleParking->Position(), {-0.25f, 0.01f, 4.73f}, "middle parking");
    ExpectNear(e->topParking->Position(), {-0.25f, 0, 7.25f}, "top parking");
    // One local unit of a road is 150 world units. The road starts at x = -0.25 and its end lies 6
    // + 0.5 further on, at 6.25, hence 6.5 / 150.
    EXPECT_NEAR(e->topRoadEndPoint->LocalPosition().z, 6.5f / 150.0f, 1e-6f);
    EXPECT_NEAR(e->bottomRoadEndPoint->LocalPosition().z, 6.5f / 150.0f, 1e-6f);
    // The sum is 12.55 world units, which from the road's z of 12.25 puts the end at -0.3, just
    // below the grid.
    EXPECT_NEAR(e->rightRoadEndPoint->LocalPosition().z, (12.0f - 9.5f + 0.05f + 10.0f) / 150.0f,
                1e-6f);
    EXPECT_FLOAT_EQ(e->Tiling().x, 2.0f);
    // The app starts with the empty field, blending the pattern in as objects bounce in.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(e->BlendCoef(), 0.0f);
}

struct DepthCase {
    int rows;
    float depth;
};

class MiddleParkingTest : public EnvironmentTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(MiddleParkingTest, ItsDepthGrowsFromTenRows) {
    Start(Database({Park(5, GetParam().rows)}));
    EXPECT_NEAR(Env()->middleParking->LocalScale().z, GetParam().depth, 1e-4f);
}

// These cases fit max(rows - 9.5, 0) + 0.04: 12 rows give 2.54 and 10 give 0.54, while 9 and 5
// both stay at the 0.04 minimum.
INSTANTIATE_TEST_SUITE_P(Rows, MiddleParkingTest,
                         testing::Values(DepthCase{9, 0.04f}, DepthCase{10, 0.54f},
                                         DepthCase{12, 2.54f}, DepthCase{5, 0.04f}));

TEST_F(EnvironmentTest, EndPositionsAreTheEndPointsInRoadOrder) {
    Start(Database({Park(7, 9)}));
    EnvironmentController* e = Env();
    // Cars drive the one-way loop from index 3 down to 0, so changing this order would send them
    // to the wrong corner.
    ExpectNear(EnvironmentController::EndPos[0], e->leftOutRoadEndPoint->Position(), "left-out");
    ExpectNear(EnvironmentController::EndPos[1], e->bottomRoadEndPoint->Position(), "bottom");
    ExpectNear(EnvironmentController::EndPos[2], e->rightRoadEndPoint->Position(), "right");
    ExpectNear(EnvironmentController::EndPos[3], e->topRoadEndPoint->Position(), "top");
    ExpectNear(e->GetFinishPosition(e->topRoad), EnvironmentController::EndPos[3], "top finish");
    ExpectNear(e->GetFinishPosition(e->rightRoad), EnvironmentController::EndPos[2],
               "right finish");
    ExpectNear(e->GetFinishPosition(e->bottomRoad), EnvironmentController::EndPos[1], "bottom");
    // Anything else (the left-out road, a stray object) ends where the left-out road ends.
    ExpectNear(e->GetFinishPosition(e->leftOutRoad), EnvironmentController::EndPos[0], "left");
    ExpectNear(e->GetFinishPosition(e->topEnvironment), EnvironmentController::EndPos[0], "other");
    // A null road has to be accepted and takes the same fallback as an unknown one.
    ExpectNear(e->GetFinishPosition(nullptr), EnvironmentController::EndPos[0], "none");
}

TEST_F(EnvironmentTest, TheNextLevelsLayoutSlidesInOverHalfASecond) {
    Start(Database({Park(5, 6), Park(9, 12)}));
    EnvironmentController* e = Env();
    StepSeconds(1.5f);
    const Vec3 before = e->rightRoad->Position();
    GameController::SkipLevel();
    StepSeconds(1.5f);
    GameController::NextLevel(true);
    // Halfway through the slide the road must be strictly between 5.25 and 9.25; the 0.1 margins
    // leave the easing curve open.
    StepSeconds(0.25f);
    const Vec3 mid = e->rightRoad->Position();
    EXPECT_GT(mid.x, before.x + 0.1f);
    EXPECT_LT(mid.x, 9.25f - 0.1f);
    EXPECT_GT(e->BlendCoef(), 0.0f);
    StepSeconds(0.5f);
    ExpectNear(e->rightRoad->Position(), {9.25f, 0, 12.25f}, "right road");
    ExpectNear(e->topEnvironment->Position(), {0, 0, 17}, "top ground");
    ExpectNear(e->bottomParking->LocalScale(), {9.5f, 1, 5}, "bottom parking size");
    // The table holds positions, not transforms, so it has to be refreshed once the roads have
    // moved or cars would steer for the old level's corners.
    ExpectNear(EnvironmentController::EndPos[2], e->rightRoadEndPoint->Position(), "right end");
    ExpectNear(EnvironmentController::EndPos[3], e->topRoadEndPoint->Position(), "top end");
    ExpectNear(EnvironmentController::EndPos[1], e->bottomRoadEndPoint->Position(), "bottom end");
    EXPECT_NEAR(EnvironmentController::EndPos[3].x, 9.25f, 1e-3f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(e->BlendCoef(), 0.0f);
}

TEST_F(EnvironmentTest, TheBlendRunsLinearlyAndEndsExactly) {
    Start(Database({Park(5, 6)}));
    EnvironmentController* e = Env();
    StepSeconds(1.5f);
    e->StartFrameTask(e->BlendTask(0.0f, 1.0f));
    StepSeconds(e->blendDuration / 2.0f);
    EXPECT_NEAR(e->BlendCoef(), 0.5f, 0.05f);
    // The extra 0.05 s carries the clock past the end, where the value must stop at exactly 1 and
    // not overshoot.
    StepSeconds(e->blendDuration / 2.0f + 0.05f);
    EXPECT_FLOAT_EQ(e->BlendCoef(), 1.0f);
}

TEST_F(EnvironmentTest, FieldAndRoadsCopyFromAnotherEnvironment) {
    Start(Database({Park(9, 13)}));
    EnvironmentController* old = Env();
    LevelController::SetCurrentLevel(&db->levels[0]);
    // Set by hand so that the swap takes place as on the complete page, without driving any car
    // out.
    GameController::WinStage = true;
    LevelController::ResetEnvironment();
    Step();
    EnvironmentController* fresh = Env();
    ASSERT_NE(fresh, old);
    // The replacement must show the figures of the 9 x 13 grid: 9 + 0.25, 13 + 0.25, and a border
    // scale of 13 - 1.5 = 11.5.
    ExpectNear(fresh->rightRoad->Position(), {9.25f, 0, 13.25f}, "right road");
    ExpectNear(fresh->topParking->Position(), {-0.25f, 0, 8.25f}, "top parking");
    EXPECT_NEAR(fresh->leftBorder->LocalScale().x, 11.5f, 1e-4f);
    EXPECT_FLOAT_EQ(fresh->Tiling().x, 3.0f);
    ExpectNear(fresh->topRoadEndPoint->Position(), EnvironmentController::EndPos[3], "top end");
    GameController::WinStage = false;
}

TEST_F(EnvironmentTest, CollectCoinsPaysTheWinAmount) {
    Start(Database({Park(5, 6)}));
    const int before = GameController::CoinsCount();
    Env()->CollectCoins();
    EXPECT_EQ(GameController::CoinsCount(), before + Env()->winAmountOfCoins);
}

TEST_F(EnvironmentTest, WithoutAVideoTheTimesFiveButtonPaysOnceAndMovesOn) {
    Start(Database({Park(5, 6), Park(5, 6)}));
    StepSeconds(1.5f);
    Vantor::AdsManager::SetHandler(nullptr);
    const int before = GameController::CoinsCount();
    // Read before the click, because the click can change winAmountOfCoins itself, as the
    // watched-video test shows.
    const int win = Env()->winAmountOfCoins;
    Env()->GetX3Click();
    EXPECT_EQ(GameController::CoinsCount(), before + win);
    EXPECT_EQ(UIController::lastFloatingMessage, UIController::NO_VIDEO_MESSAGE);
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    EXPECT_FALSE(Env()->additionalCoinsAnimation);
}

TEST_F(EnvironmentTest, AWatchedVideoMakesItFiveTimesAndHoldsInput) {
    Start(Database({Park(5, 6)}));
    StepSeconds(1.5f);
    Vantor::AdsManager::SetHideAllAds(true);  // the manager pays out at once
    const int win = Env()->winAmountOfCoins;
    Env()->GetX3Click();
    Vantor::AdsManager::SetHideAllAds(false);
    // The stored amount itself is multiplied by 5. The level id stays at 0 and input stays off
    // while the coin animation is pending.
    EXPECT_EQ(Env()->winAmountOfCoins, win * 5);
    EXPECT_TRUE(Env()->additionalCoinsAnimation);
    EXPECT_FALSE(UITouchHandler::Enabled);
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
}

}  // namespace
