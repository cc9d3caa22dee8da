// The console in the headless game: made only in tester builds, its buttons pressed through
// the input queue as a player's mouse would, its log capture from any thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "ConsoleFixture.h"
#include "engine/core/Log.h"
#include "engine/immediate/ImmediateContext.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "kit/bridge/GMSurface.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/UITouchHandler.h"
#include "kit/bridge/AdsManager.h"
#include "kit/pages/UIManager.h"

std::atomic<int> consoleTestLines{0};

// Named outside any anonymous namespace (and not ending in a tail call) so the stack trace
// can name it.
void ConsoleTestWriterThread(const std::string& message) {
    engine::Log::Warning(message);
    ++consoleTestLines;
}

namespace {

using console_testing::ConsoleWorld;

class ConsoleOff : public ConsoleWorld {
protected:
    ConsoleOff() : ConsoleWorld(false) {}
};

TEST_F(ConsoleOff, AShippedBuildMakesNoConsoleAndNoImGuiContext) {
    EXPECT_EQ(StartConsole(), nullptr);
    Step(10);
    EXPECT_EQ(engine::immediate::ImmediateContext::LiveCount(), 0);
    EXPECT_EQ(engine::immediate::ImmediateLayer::Current(), nullptr);
    EXPECT_TRUE(Vantor::KitServices::GMDrawers().empty());
}

TEST_F(ConsoleWorld, StartsHiddenAndShrunkAndBuildsNoFrameUntilShown) {
    Vantor::GMManager* gm = StartConsole();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(engine::immediate::ImmediateContext::LiveCount(), 1);
    EXPECT_FALSE(gm->isShowDebugWindow);
    EXPECT_FALSE(gm->Expanded());
    EXPECT_EQ(engine::immediate::ImmediateLayer::Current()->FramesBuilt(), 0);
    // F12 shows the window, the backquote hides it again.
    engine::InputQueue::Main().KeyDown(engine::Key::F12);
    Step(2);
    EXPECT_TRUE(gm->isShowDebugWindow);
    EXPECT_GT(engine::immediate::ImmediateLayer::Current()->FramesBuilt(), 0);
    EXPECT_EQ(gm->WindowPosition(), engine::Vec2(100, 10));
    EXPECT_EQ(gm->WindowSize(), engine::Vec2(100, 60));
    engine::InputQueue::Main().KeyUp(engine::Key::F12);
    engine::InputQueue::Main().KeyDown(engine::Key::BackQuote);
    Step(2);
    EXPECT_FALSE(gm->isShowDebugWindow);
}

TEST_F(ConsoleWorld, InstructThenAnAdSwitchAndTheTimeScaleThroughTheInputQueue) {
    Vantor::GMManager* gm = StartConsole();
    ASSERT_NE(gm, nullptr);
    // The ads manager's switches, registered as its Init does in a tester build.
    Vantor::KitServices::AddGMDrawer(Vantor::AdsManager::RegisterGMHelper);
    gm->OnGMClick();
    Step(2);
    ASSERT_TRUE(Press("FPS:"));
    ASSERT_TRUE(gm->Expanded());
    EXPECT_EQ(gm->WindowSize(), engine::Vec2(360, 760));
    ASSERT_NE(gm->Background(), nullptr);  // the page manager's dimming background
    EXPECT_FLOAT_EQ(gm->Background()->Alpha(), 0.5f);

    ASSERT_TRUE(Press("Console"));
    EXPECT_EQ(gm->CurrentTab(), Vantor::DebugType::Console);
    ASSERT_TRUE(Press("Instruct"));
    ASSERT_EQ(gm->CurrentTab(), Vantor::DebugType::Instruct);

    ASSERT_FALSE(Vantor::AdsManager::HideAllAds());
    ASSERT_TRUE(Press("开/关 所有广告"));
    EXPECT_TRUE(Vantor::AdsManager::HideAllAds());

    ASSERT_TRUE(Press("加速 x1.25 (可能会影响游戏逻辑)"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.25f);
    // The game runs faster: a second of real time is 1.25 s of game time.
    const double before = engine::Time::TimeSinceStart();
    StepSeconds(1.0f);
    EXPECT_NEAR(engine::Time::TimeSinceStart() - before, 1.25, 0.05);
    ASSERT_TRUE(Press("重置速度(可能会影响游戏逻辑)"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    // Chinese labels are in the atlas.
    EXPECT_TRUE(Context().HasGlyph(U'广'));
    EXPECT_TRUE(Context().HasGlyph(U'速'));

    ASSERT_TRUE(Press("FPS:"));
    EXPECT_FALSE(gm->Expanded());
    EXPECT_EQ(gm->Background(), nullptr);
}

TEST_F(ConsoleWorld, TheWindowDragsByItsTopStripAndAPressOnItNeverReachesThePark) {
    Vantor::GMManager* gm = StartConsole();
    ASSERT_NE(gm, nullptr);
    const UITouchHandler* touch = scene.FindObjectOfType<UITouchHandler>(true);
    ASSERT_NE(touch, nullptr);
    const MovableController* car = LevelObjectsSpawner::GetCar(1);
    ASSERT_NE(car, nullptr);
    const engine::Vec3 s =
        engine::Camera::Main()->WorldToScreenPoint(car->Position() + engine::Vec3(0, 0.5f, 0));
    const engine::Vec2 onCar(s.x, s.y);
    // Off the console a press on the car reaches the park.
    engine::InputQueue::Main().PointerDown(onCar);
    Step();
    EXPECT_TRUE(touch->isMouseDown);
    engine::InputQueue::Main().PointerUp(onCar);
    Step();
    ASSERT_FALSE(touch->isMouseDown);

    gm->OnGMClick();
    Step(2);
    // Drag the title strip so that the frame-rate button comes to lie over the car.
    const float scale = Vantor::GMManager::_guiScaleFactor;
    const engine::Vec2 button = *Context().ItemCentre("FPS:");
    const engine::Vec2 title((gm->WindowPosition().x + 50) * scale,
                             1280 - (gm->WindowPosition().y + 10) * scale);
    const engine::Vec2 to = title + (onCar - button);
    engine::InputQueue::Main().PointerMove(title);
    Step();
    engine::InputQueue::Main().PointerDown(title);
    Step();
    for (int i = 1; i <= 10; ++i) {
        engine::InputQueue::Main().PointerMove(title + (to - title) * (i / 10.0f));
        Step();
    }
    engine::InputQueue::Main().PointerUp(to);
    Step(2);
    EXPECT_NEAR(gm->WindowPosition().x * scale + (button.x - 100 * scale), onCar.x, 3.0f);
    ASSERT_TRUE(Context().IsOverWindow(onCar));
    EXPECT_FALSE(touch->isMouseDown);

    engine::InputQueue::Main().PointerDown(onCar);
    Step();
    EXPECT_FALSE(touch->isMouseDown);
    engine::InputQueue::Main().PointerUp(onCar);
    Step(2);
    EXPECT_TRUE(gm->Expanded());  // the press went to the button instead
}

TEST_F(ConsoleWorld, ALineFromAnotherThreadArrivesWholeWithItsStackTrace) {
    Vantor::GMManager* gm = StartConsole();
    ASSERT_NE(gm, nullptr);
    const std::string message(3000, 'x');
    std::thread writer(ConsoleTestWriterThread, message + "end");
    writer.join();
    Step();
    const auto& lines = gm->Log().Lines();
    ASSERT_FALSE(lines.empty());
    const Vantor::LogData& line = lines.back();
    EXPECT_EQ(line.type, "Warning");
    EXPECT_EQ(line.message, message + "end");
    EXPECT_NE(line.stackTrace.find("ConsoleTestWriterThread"), std::string::npos)
        << line.stackTrace;
    EXPECT_EQ(line.time.size(), 8u);  // HH:mm:ss
}

TEST_F(ConsoleWorld, AnErrorTurnsTheFrameRateButtonRedUntilClear) {
    Vantor::GMManager* gm = StartConsole();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->FpsColor(), engine::Color::White());
    engine::Log::Error("console test: something failed");
    Step();
    EXPECT_EQ(gm->FpsColor(), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(gm->Log().Lines().back().stackTrace.empty());
    gm->OnGMClick();
    Step(2);
    ASSERT_TRUE(Press("FPS:"));
    ASSERT_TRUE(Press("Console"));
    ASSERT_TRUE(Press("Clear"));
    EXPECT_EQ(gm->FpsColor(), engine::Color::White());
    EXPECT_EQ(gm->Log().ErrorCount(), 0);
}

TEST_F(ConsoleWorld, TheDrawersRunInTheOrderTheyWereAdded) {
    // Languages come first in the start-up, ads and the page manager after the console.
    std::vector<std::string> order;
    Vantor::KitServices::AddGMDrawer([&](Vantor::GMSurface& g) {
        order.push_back("languages");
        g.Label("切换英文");
    });
    Vantor::GMManager* gm = StartConsole();
    ASSERT_NE(gm, nullptr);
    Vantor::KitServices::AddGMDrawer(Vantor::AdsManager::RegisterGMHelper);
    Vantor::UIManager::Init();
    gm->OnGMClick();
    Step(2);
    ASSERT_TRUE(Press("FPS:"));
    order.clear();
    Step();
    ASSERT_EQ(order.size(), 1u);
    ASSERT_EQ(Vantor::KitServices::GMDrawers().size(), 4u);  // languages, time, ads, pages
    EXPECT_TRUE(Context().ItemCentre("加速 x1.25 (可能会影响游戏逻辑)").has_value());
    EXPECT_TRUE(Context().ItemCentre("开/关 所有广告").has_value());
    EXPECT_TRUE(Context().ItemCentre("隐藏 / 显示 UI").has_value());
    const float time = Context().ItemCentre("加速 x1.25 (可能会影响游戏逻辑)")->y;
    const float ads = Context().ItemCentre("开/关 所有广告")->y;
    const float pages = Context().ItemCentre("隐藏 / 显示 UI")->y;
    // Screen y grows upwards: earlier drawers sit higher.
    EXPECT_GT(time, ads);
    EXPECT_GT(ads, pages);
}

}  // namespace
