// Camera: projection conventions, world/screen/viewport conversions that agree with each
// other, the main camera, and the screen facts the camera reads.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tol) {
    // Measures the length of the whole difference, not each component. A NaN makes the comparison
    // false and so counts as a failure.
    if (glm::distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Screen is static, so it is reset on both sides of a test: each one starts at the default 1080 x
// 1920 with no safe area or handler left over, and leaves nothing behind for tests that use no
// fixture.
class CameraTest : public testing_support::EngineFixture {
protected:
    CameraTest() { Screen::Reset(); }
    ~CameraTest() override { Screen::Reset(); }

    // Poses the object before the camera is added; angles are in degrees. Tests that remove a
    // camera early do it by destroying its GameObject through the scene, not by deleting the
    // returned pointer.
    Camera* MakeCamera(const std::string& name, const Vec3& position, const Vec3& euler) {
        auto* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, LooksAlongForwardWithBottomLeftPixelOrigin) {
    Screen::SetResolution(800, 600);
    auto* cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    cam->SetFieldOfView(90);
    EXPECT_FLOAT_EQ(cam->Aspect(), 800.0f / 600.0f);
    // Straight ahead: the screen centre, z = distance.
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 10}), {400, 300, 10}, 1e-3f));
    // Up is up (origin bottom-left), right is right.
    const Vec3 up = cam->WorldToScreenPoint({0, 1, 10});
    const Vec3 right = cam->WorldToScreenPoint({1, 0, 10});
    // With a 90 degree field of view the picture reaches 10 units up at depth 10, so one unit is a
    // tenth of the 300 pixel half height: up lands near y = 330, and right near x = 430.
    EXPECT_GT(up.y, 300);
    EXPECT_NEAR(up.x, 400, 1e-3);
    EXPECT_GT(right.x, 400);
    // 45 degrees up (half of a 90 degree field of view) lands on the top edge.
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 10, 10}), {400, 600, 10}, 1e-2f));
    // Behind the camera: negative z.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
    // Turning the camera by a yaw turns what it sees: yaw 90 looks along +x.
    cam->GetTransform()->SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({7, 0, 0}), {400, 300, 7}, 1e-3f));
    EXPECT_GT(cam->WorldToScreenPoint({7, 0, -1}).x, 400) << "the camera's right is now -z";
}

TEST_F(CameraTest, ProjectionUsesOpenGlClipSpace) {
    auto* cam = MakeCamera("cam", {1, 2, 3}, {20, 30, 0});
    cam->SetNearClipPlane(0.5f);
    cam->SetFarClipPlane(50);
    const Mat4 vp = cam->ViewProjectionMatrix();
    const Vec3 fwd = cam->GetTransform()->Forward();
    // Normalised depth of a point d units straight ahead of the camera. The division by w is
    // needed because a perspective matrix leaves the distance there.
    auto ndcDepth = [&](float d) {
        const Vec4 clip = vp * Vec4(Vec3(1, 2, 3) + fwd * d, 1);
        return clip.z / clip.w;
    };
    // OpenGL depth runs from -1 at the near plane to 1 at the far plane; a matrix built for a 0 to
    // 1 range would give 0 here.
    EXPECT_NEAR(ndcDepth(0.5f), -1, 1e-4);
    EXPECT_NEAR(ndcDepth(50), 1, 1e-3);
    // The view matrix puts the camera at the origin looking down -z.
    const Vec4 ahead = cam->ViewMatrix() * Vec4(Vec3(1, 2, 3) + fwd * 4.0f, 1);
    EXPECT_TRUE(Near(Vec3(ahead), {0, 0, -4}, 1e-4f));
}

// One row of the conversion table. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct ConversionCase {
    const char* name;
    bool orthographic;
    Vec3 position, euler;
};

class Conversions : public CameraTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(Conversions, WorldToScreenAndScreenToRayAgree) {
    const auto& c = GetParam();
    Screen::SetResolution(1080, 1920);
    auto* cam = MakeCamera("cam", c.position, c.euler);
    cam->SetOrthographic(c.orthographic);
    // Both kinds of size are set whatever the projection, so one body serves perspective and
    // orthographic rows.
    cam->SetOrthographicSize(8);
    cam->SetFieldOfView(50);
    const Vec3 points[] = {{0, 0, 0}, {2, 0, 3}, {-3, 1, 5}, {1.5f, -0.5f, -2}, {0.25f, 3, 8}};
    for (const Vec3& p : points) {
        const Vec3 screen = cam->WorldToScreenPoint(p);
        // The checks below hold only for points ahead of the camera, so a point added to the list
        // must lie in front of every camera in the table.
        ASSERT_GT(screen.z, 0) << "test point behind the camera";
        // Back to the world at the same depth.
        EXPECT_TRUE(Near(cam->ScreenToWorldPoint(screen), p, 2e-3f));
        // The ray through the pixel passes through the point, heading towards it.
        const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        const Vec3 toPoint = p - ray.origin;
        // Distance to the point measured along the ray; this relies on direction having unit
        // length.
        const float along = glm::dot(toPoint, ray.direction);
        // A ray pointing the opposite way lies on the same line and would pass the distance check
        // below; only the sign tells them apart.
        EXPECT_GT(along, 0);
        // Taking away the part along the ray leaves the sideways miss. For toPoint (3, 4, 0) and
        // direction (1, 0, 0), along is 3 and the rest is (0, 4, 0), a miss of 4.
        EXPECT_LT(glm::length(toPoint - ray.direction * along), 2e-3f);
        // The ray starts on the near plane.
        EXPECT_NEAR(
            glm::dot(ray.origin - cam->GetTransform()->Position(), cam->GetTransform()->Forward()),
            cam->NearClipPlane(), 1e-3);
        // Viewport and screen differ only by the pixel size.
        const Vec3 viewport = cam->WorldToViewportPoint(p);
        EXPECT_TRUE(Near(cam->ViewportToScreenPoint(viewport), screen, 1e-2f));
        EXPECT_TRUE(Near(cam->ViewportToWorldPoint(viewport), p, 2e-3f));
    }
    // Pixel (10, 10) is close to a corner, where a perspective ray would lean far from the axis,
    // so a mix-up of the two projections shows clearly.
    if (c.orthographic) {
        // Orthographic rays are parallel to the view axis.
        EXPECT_TRUE(
            Near(cam->ScreenPointToRay({10, 10}).direction, cam->GetTransform()->Forward(), 1e-5f));
    }
}

// The pitch of 90 looks straight down, where forward is parallel to world up; a view matrix built
// from a fixed up vector would break down there.
INSTANTIATE_TEST_SUITE_P(
    Table, Conversions,
    ::testing::Values(ConversionCase{"GameAngle", false, {1, 14, -7}, {60, 0, 0}},
                      ConversionCase{"TurnedAndRolled", false, {-6, 4, -6}, {15, 40, 10}},
                      ConversionCase{"LookingBack", false, {0, 3, 15}, {10, 180, 0}},
                      ConversionCase{"OrthoTopDown", true, {0, 20, 2}, {90, 0, 0}},
                      ConversionCase{"OrthoTilted", true, {3, 10, -10}, {45, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, PixelSizeComesFromTheScreenUnlessSet) {
    auto* cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(cam->PixelWidth(), 1080);
    EXPECT_EQ(cam->PixelHeight(), 1920);
    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(cam->PixelWidth(), 1920);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1920.0f / 1080.0f);
    // A size set on the camera wins over the screen: 256 / 128 gives aspect 2, and the centre
    // moves to (128, 64).
    cam->SetPixelSize(256, 128);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2);
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 5}), {128, 64, 5}, 1e-3f));
    cam->SetAspect(1);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1);
    // The aspect and the pixel size are separate overrides, each with its own reset. With both
    // gone the height is the screen's 1080 again.
    cam->ResetAspect();
    cam->ResetPixelSize();
    EXPECT_EQ(cam->PixelHeight(), 1080);
}

// The camera keeps the matrices it made last; every change they depend on - its pose or one
// above it, a move to another parent, each projection setting, the screen - makes them anew,
// exactly as a camera that never kept anything would.
TEST_F(CameraTest, KeptMatricesFollowEveryChangeTheyDependOn) {
    auto* rig = GameObject::Create("rig");
    auto* other = GameObject::Create("other");
    // Away from the origin, so that the later change of parent really moves the camera: its local
    // (0, 3, 0) becomes (-4, 5, 9).
    other->GetTransform()->SetPosition({-4, 2, 9});
    auto* cam = MakeCamera("cam", {1, 12, -8}, {50, 10, 0});
    cam->GetGameObject()->SetParent(rig);
    auto expectFresh = [&](const char* after) {
        SCOPED_TRACE(after);
        // A new camera with the same world pose and settings has made nothing yet.
        auto* fresh = MakeCamera("fresh", cam->GetTransform()->Position(),
                                 cam->GetTransform()->EulerAngles());
        // Copies the rotation itself, since going through Euler angles may round it or pick
        // another form.
        fresh->GetTransform()->SetRotation(cam->GetTransform()->Rotation());
        fresh->SetFieldOfView(cam->FieldOfView());
        fresh->SetNearClipPlane(cam->NearClipPlane());
        fresh->SetFarClipPlane(cam->FarClipPlane());
        fresh->SetOrthographic(cam->Orthographic());
        fresh->SetOrthographicSize(cam->OrthographicSize());
        // Passes on the aspect that cam reports, so the comparison shows whether its kept
        // projection matches that value; PixelSizeComesFromTheScreenUnlessSet checks the values
        // themselves.
        fresh->SetAspect(cam->Aspect());
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                // The view gets a tolerance because cam's pose is worked out through its parents,
                // with rounding. The projection comes from equal settings and must match exactly.
                EXPECT_NEAR(cam->ViewMatrix()[c][r], fresh->ViewMatrix()[c][r], 1e-4f);
                EXPECT_EQ(cam->ProjectionMatrix()[c][r], fresh->ProjectionMatrix()[c][r]);
            }
        }
        scene.DestroyImmediate(fresh->GetGameObject());
    };
    // Makes the matrices a first time, so each later change meets kept ones that it has to
    // replace.
    expectFresh("made");
    cam->GetTransform()->SetLocalPosition({0, 3, 0});
    expectFresh("moved");
    // The camera sits straight above the rig, so this yaw turns it without moving it.
    rig->GetTransform()->SetEulerAngles({0, 30, 0});
    expectFresh("the rig turned");
    // Lifts the camera from 3 to 6 units above the rig. The fresh camera has no scale, so the view
    // matrices agree only if the inherited scale stays out of them.
    rig->GetTransform()->SetLocalScale({2, 2, 2});
    expectFresh("the rig scaled");
    cam->GetGameObject()->SetParent(other, false);
    expectFresh("moved to another parent, keeping its local pose");
    cam->SetFieldOfView(35);
    expectFresh("field of view");
    cam->SetNearClipPlane(1);
    cam->SetFarClipPlane(80);
    expectFresh("clip planes");
    // Screen, pixel size and aspect go in this order because each later one overrides those before
    // it; the other way round, a change would have no effect to check.
    Screen::SetResolution(720, 1280);
    expectFresh("screen");
    cam->SetPixelSize(300, 100);
    expectFresh("pixel size");
    cam->SetAspect(0.5f);
    expectFresh("aspect");
    cam->SetOrthographic(true);
    expectFresh("orthographic");
    cam->SetOrthographicSize(11);
    expectFresh("orthographic size");
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* ui = MakeCamera("ui", {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), ui) << "untagged fallback";
    auto* game = MakeCamera("game", {0, 0, 0}, {0, 0, 0});
    // The tagged camera was made second, so this shows that the tag beats the order of creation.
    game->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), game);
    EXPECT_EQ(Camera::AllCamerasCount(), 2);
    game->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), ui);
    game->SetEnabled(true);
    // An inactive object takes its camera out of the choice and out of the count, even though the
    // component itself is enabled.
    game->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), ui);
    EXPECT_EQ(Camera::AllCamerasCount(), 1);
    game->GetGameObject()->SetActive(true);
    EXPECT_EQ(Camera::Main(), game);
    scene.DestroyImmediate(game->GetGameObject());
    EXPECT_EQ(Camera::Main(), ui);
    scene.DestroyImmediate(ui->GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(ScreenTest, SafeAreaFullScreenAndChangeCounter) {
    Screen::Reset();
    EXPECT_EQ(Screen::SafeArea(), (Screen::Rect{0, 0, 1080, 1920}));
    const auto v0 = Screen::Version();
    Screen::SetResolution(720, 1280);
    EXPECT_GT(Screen::Version(), v0);
    EXPECT_EQ(Screen::SafeArea(), (Screen::Rect{0, 0, 720, 1280})) << "follows the size until set";
    // The rectangle starts 60 pixels up and ends at 60 + 1160 = 1220, which leaves 60 of the 1280
    // at the top.
    Screen::SetSafeArea({0, 60, 720, 1160});  // a notch at the top, a bar at the bottom
    Screen::SetResolution(720, 1300);
    EXPECT_EQ(Screen::SafeArea(), (Screen::Rect{0, 60, 720, 1160}));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::SafeArea().height, 1300);
    const auto v1 = Screen::Version();
    Screen::SetResolution(720, 1300);
    EXPECT_EQ(Screen::Version(), v1) << "no change, no bump";
    // Each side is raised to at least 1, so width over height has no zero divisor.
    Screen::SetResolution(0, -5);
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);

    std::vector<bool> asked;
    // The handler holds a reference to the local vector, so it must be dropped before the test
    // returns; the Reset below does that.
    Screen::SetFullScreenHandler([&](bool on) { asked.push_back(on); });
    Screen::SetFullScreen(!Screen::FullScreen());
    EXPECT_TRUE(Screen::FullScreen());
    EXPECT_EQ(asked, std::vector<bool>{true});
    Screen::Reset();
    EXPECT_FALSE(Screen::FullScreen());
    Screen::SetFullScreen(true);  // handler gone with the reset
    EXPECT_EQ(asked.size(), 1u);
    Screen::Reset();
}

TEST(SystemInfoTest, DeviceFieldsAreFilledAndTheMachineIdStaysHidden) {
    EXPECT_FALSE(SystemInfo::OperatingSystem().empty());
    EXPECT_FALSE(SystemInfo::SystemLanguage().empty());
    // A POSIX locale may carry an encoding after a dot, as in en_US.UTF-8; the language is
    // reported without it.
    EXPECT_EQ(SystemInfo::SystemLanguage().find('.'), std::string::npos);
    EXPECT_GT(SystemInfo::SystemMemorySize(), 0);
    EXPECT_GE(SystemInfo::ProcessorCount(), 1);
    EXPECT_FALSE(SystemInfo::ProcessorType().empty());
    EXPECT_FALSE(SystemInfo::DeviceModel().empty());
    EXPECT_FALSE(SystemInfo::DeviceName().empty());
    EXPECT_STREQ(SystemInfo::DeviceTypeName(SystemInfo::GetDeviceType()), "Desktop");
    const std::string id = SystemInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(id, SystemInfo::DeviceUniqueIdentifier());
    std::string machine;
    std::ifstream("/etc/machine-id") >> machine;
    // Where the file is absent or empty the read leaves machine empty, and these checks are
    // skipped.
    if (!machine.empty()) {
        EXPECT_EQ(id.size(), 32u);
        // Looks both ways, so the identifier may neither contain the machine id nor be a piece of
        // it.
        EXPECT_EQ(id.find(machine), std::string::npos);
        EXPECT_EQ(machine.find(id), std::string::npos);
    }
    // Graphics fields are the renderer's to fill.
    GraphicsInfo g;
    g.deviceName = "llvmpipe";
    g.deviceType = "OpenGLCore";
    SystemInfo::SetGraphics(g);
    EXPECT_EQ(SystemInfo::Graphics().deviceName, "llvmpipe");
    // Puts the static graphics fields back to their defaults, so later tests do not see the
    // made-up device.
    SystemInfo::SetGraphics({});
    EXPECT_EQ(SystemInfo::Graphics().deviceType, "Null");
}

}  // namespace
