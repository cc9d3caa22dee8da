// The camera on the headless game scene: framing widths, the swing to the game angle and the
// field of view by level.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/play/CameraController.h"
#include "game/play/LevelController.h"
#include "support/GameWorld.h"

namespace {

using engine::Vec3;
using game_testing::GameWorld;

class CameraTest : public GameWorld {
protected:
    // The width the camera frames: its distance to the grid centre times 2 tan(hfov / 2).
    static float FramedWidth() {
        const Vec3 centre = CameraController::GridCentre(*LevelController::CurrentLevel());
        const float d =
            glm::distance(CameraController::instance->GetTransform()->Position(), centre);
        return d * 2.0f * std::tan(CameraController::hfov / 2.0f);
    }
    // Whether the camera looks straight at the grid centre.
    static float MissOfCentre() {
        const engine::Transform* t = CameraController::instance->GetTransform();
        const Vec3 centre = CameraController::GridCentre(*LevelController::CurrentLevel());
        const Vec3 to = glm::normalize(centre - t->Position());
        return glm::length(to - t->Forward());
    }
};

TEST_F(CameraTest, TheHorizontalFieldOfViewComesFromTheCamerasFirstSetUp) {
    Start(Database({Park(15, 15)}));
    const engine::Camera* camera = CameraController::MainCamera;
    ASSERT_NE(camera, nullptr);
    // The camera starts at 60 degrees vertical on a 1080 x 1920 screen.
    const float expected =
        2.0f * std::atan(std::tan(glm::radians(60.0f) / 2.0f) * (1080.0f / 1920.0f));
    EXPECT_NEAR(CameraController::hfov, expected, 1e-5f);
    EXPECT_EQ(engine::Camera::Main(), camera);
}

TEST_F(CameraTest, A15By15ParkIsFramedTwentyWideThenItsDiagonalPlusOneAtTheGameAngle) {
    Start(Database({Park(15, 15)}));
    // The first frame framed it straight on, then started the swing.
    CameraController::Init(LevelController::CurrentLevel());
    EXPECT_NEAR(FramedWidth(), 20.0f, 1e-3f);
    EXPECT_NEAR(CameraController::instance->GetTransform()->EulerAngles().y, 0.0f, 1e-3f);
    EXPECT_LT(MissOfCentre(), 1e-4f);
    StepSeconds(0.6f);
    EXPECT_NEAR(FramedWidth(), std::sqrt(450.0f) + 1.0f, 1e-2f);  // about 22.2
    EXPECT_NEAR(CameraController::instance->GetTransform()->EulerAngles().y, 345.0f, 1e-2f);
    EXPECT_NEAR(CameraController::instance->GetTransform()->EulerAngles().x,
                CameraController::PITCH, 1e-2f);
    EXPECT_LT(MissOfCentre(), 1e-3f);
}

TEST_F(CameraTest, TheSwingTakesHalfASecondAndEasesThrough) {
    Start(Database({Park(8, 10)}));
    CameraController::Init(LevelController::CurrentLevel());
    CameraController::ChangeAngleToGamePosition(LevelController::CurrentLevel());
    StepSeconds(0.25f);
    const float yaw = CameraController::instance->GetTransform()->EulerAngles().y;
    EXPECT_GT(yaw, 345.0f);
    EXPECT_LT(yaw, 359.0f);
    StepSeconds(0.3f);
    EXPECT_NEAR(CameraController::instance->GetTransform()->EulerAngles().y, 345.0f, 1e-2f);
}

struct FovCase {
    int levelNumber;  // 1-based, as shown; ActualLevelID = levelNumber - 1
    float fov;
};

class FieldOfViewTest : public CameraTest, public testing::WithParamInterface<FovCase> {};

TEST_P(FieldOfViewTest, EarlyLevelsGetTheWideView) {
    std::vector<nlohmann::json> levels(6, Park(5, 6));
    Start(Database(levels), GetParam().levelNumber);
    EXPECT_FLOAT_EQ(CameraController::MainCamera->FieldOfView(), GetParam().fov);
}

INSTANTIATE_TEST_SUITE_P(ByLevel, FieldOfViewTest,
                         testing::Values(FovCase{1, 68.0f}, FovCase{4, 68.0f}, FovCase{5, 55.0f},
                                         FovCase{6, 55.0f}));

}  // namespace
