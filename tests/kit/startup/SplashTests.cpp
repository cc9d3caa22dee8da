// The splash: the game scene held at 0.9 until the splash's 2 s of game time have passed, the
// logo rules, the screen filled from AppConfig, the splash ad and the age-rating button.
#include <gtest/gtest.h>

#include "kit/compliance/CADPACanvas.h"

#include <functional>
#include <string>

#include "StartupFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/bridge/AppConfig.h"
#include "kit/startup/SplashArt.h"
#include "kit/startup/SplashScene.h"
#include "support/LogCapture.h"
#include "support/StubHandlers.h"

namespace {

using Vantor::SceneLoadStatus;
using Vantor::ScenesManager;
using Vantor::SplashCanvas;

// Loads the splash scene and steps it frame by frame until the game scene takes over, counting
// frames to see which of two conditions held it back: the load or the splash's minimum time. The
// load progress and status live in ScenesManager and are shared by the splash, which sets
// Activate, and the load, which waits for it. Scenes must be registered before StartSplash loads
// the first one. Tests that run several boots in a loop clear the scene and then reset the kit
// between rounds, as the fixture does between tests.
class Splash : public startup_test::StartupFixture {
protected:
    // A game scene that takes `seconds` to load at 60 frames a second (one preload step a
    // frame).
    void RegisterGame(float seconds) {
        engine::SceneDefinition game;
        // Half a second gives 30 empty steps and 5 seconds gives 300; a fraction of a step is cut
        // off.
        const int steps = static_cast<int>(seconds * 60);
        for (int i = 0; i < steps; ++i) game.preload.push_back([] {});
        // GameRoot is the mark by which a test can tell that the game scene was really built.
        game.build = [] { engine::GameObject::Create("GameRoot"); };
        engine::SceneManager::RegisterScene("Game", std::move(game));
        Vantor::SplashScene::Register();
    }
    bool InGame() const { return engine::SceneManager::ActiveSceneName() == "Game"; }

    SplashCanvas* StartSplash() {
        EXPECT_TRUE(engine::SceneManager::LoadScene(Vantor::SplashScene::NAME));
        return scene.FindObjectOfType<SplashCanvas>(true);
    }
};

TEST_F(Splash, AQuickLoadWaitsForTheTwoSecondsOfGameTime) {
    // The floor is counted in scaled game time: at half speed it takes twice the frames.
    const std::pair<float, int> cases[] = {{1.0f, 120}, {0.5f, 240}};
    for (const auto& [timeScale, floorFrames] : cases) {
        SCOPED_TRACE(timeScale);
        RegisterGame(0.5f);
        StartSplash();
        engine::Time::SetTimeScale(timeScale);
        int frame = 0;
        int readyFrame = -1;
        // The cap of 600 frames turns a load that is never activated into a failed assertion
        // instead of an endless loop.
        while (!InGame() && frame < 600) {
            Step();
            ++frame;
            // Keeps the first frame at 0.9; the progress stays there while the load waits, so
            // later frames must not overwrite it.
            if (readyFrame < 0 && ScenesManager::LoadingProgress() >= 0.9f) readyFrame = frame;
        }
        ASSERT_TRUE(InGame());
        // 30 preload steps at one a frame, with two frames of slack.
        EXPECT_LE(readyFrame, 32);  // loaded in about half a second
        // The floor, then the frame that allows activation and the one that activates.
        EXPECT_GE(frame, floorFrames);
        // At full speed the scene must come in on frames 120 to 122, at half speed on 240 to 242.
        EXPECT_LE(frame, floorFrames + 2);
        // The status keeps its last value; the load never reports Done.
        EXPECT_EQ(ScenesManager::GetSceneLoadStatus(), SceneLoadStatus::WaitForActivation);
        EXPECT_NE(scene.Find("GameRoot"), nullptr);
        EXPECT_EQ(scene.FindObjectOfType<SplashCanvas>(true), nullptr) << "the splash is replaced";
        scene.Clear();
        ResetKit();
        // ResetKit makes no direct call on engine::Time, so the half speed set above has to be
        // undone separately.
        engine::Time::Reset();
    }
}

TEST_F(Splash, ASlowLoadActivatesOnTheFrameAfterItReachesNinetyPercent) {
    RegisterGame(5.0f);
    StartSplash();
    int frame = 0;
    int readyFrame = -1;
    while (!InGame() && frame < 600) {
        Step();
        ++frame;
        if (readyFrame < 0 && ScenesManager::LoadingProgress() >= 0.9f) readyFrame = frame;
    }
    ASSERT_TRUE(InGame());
    // With 300 preload steps the load ends long after the 120 frames of the splash, so here the
    // load alone decides when the game starts.
    ASSERT_GT(readyFrame, 290);
    // 0.9 is reached in one frame; in the next the splash (its 2 s long over) sets Activate and
    // the load allows it; the frame after that the scene is in.
    EXPECT_EQ(frame, readyFrame + 2);
}

TEST_F(Splash, WithoutActivateTheLoadedSceneWaits) {
    RegisterGame(0.1f);
    // No splash runs in this test, so the kit is booted by hand and nothing sets Activate until
    // the test does.
    Vantor::VantorManager::Init();
    ScenesManager::LoadScene("Game");
    // Ten seconds of frames for a load of six steps: what holds the scene back is the missing
    // Activate, not time.
    Step(600);
    EXPECT_FALSE(InGame());
    EXPECT_FLOAT_EQ(ScenesManager::LoadingProgress(), 0.9f);
    EXPECT_EQ(ScenesManager::GetSceneLoadStatus(), SceneLoadStatus::WaitForActivation);
    ScenesManager::SetSceneLoadStatus(SceneLoadStatus::Activate);
    Step(2);
    EXPECT_TRUE(InGame());
}

TEST_F(Splash, AnUnknownFirstSceneKeepsTheSplash) {
    // Replaces the fixture's BuildConfig, whose first scene is Game, with one that names a scene
    // this test does not register.
    content.Write("BuildConfig", R"({"Language": 3, "FirstSceneName": "Nowhere"})");
    Vantor::SplashScene::Register();
    testing_support::LogCapture log;
    StartSplash();
    // Five seconds, well past the two-second floor, so a splash that was going to leave would have
    // left.
    Step(300);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), Vantor::SplashScene::NAME);
    EXPECT_TRUE(log.AnyContains("Nowhere"));
}

// ChooseLogo gets its config, language and app name as arguments, so these cases need no scene,
// boot or fixture.
TEST(SplashLogo, ChosenByLanguageAndByTheAppName) {
    struct Case {
        const char* what;
        const char* logoTW;
        const char* logoEn;
        const char* appName2;
        const char* language;
        const char* appName;
        const char* expected;
    };
    const Case cases[] = {
        {"Simplified Chinese shows Logo", "tw", "en", "", "Chinese (Simplified)", "Unpark", "logo"},
        {"Traditional with LogoTW", "tw", "en", "", "Chinese (Traditional)", "Unpark", "tw"},
        {"Traditional without LogoTW shows Logo", "", "en", "", "Chinese (Traditional)", "Unpark",
         "logo"},
        {"English with LogoEn", "tw", "en", "", "English", "Unpark", "en"},
        {"English without LogoEn shows Logo", "tw", "", "", "English", "Unpark", "logo"},
        {"a language the table lacks counts as not Chinese", "", "en", "", "French", "", "en"},
        {"the app name containing AppName2 wins", "tw", "en", "Lite", "English", "Unpark Lite",
         "logo2"},
        {"AppName2 not in the app name", "tw", "en", "Lite", "English", "Unpark", "en"},
        {"no app name from the host", "tw", "en", "Lite", "Chinese (Traditional)", "", "tw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vantor::AppConfig config;
        config.Logo = "logo";
        config.Logo2 = "logo2";
        config.LogoTW = c.logoTW;
        config.LogoEn = c.logoEn;
        config.AppName2 = c.appName2;
        // The app name is weighed before the language: "Unpark Lite" contains "Lite", so logo2
        // wins even though the language is English and LogoEn is set. Otherwise the language picks
        // its own logo and falls back to Logo when that one is missing.
        EXPECT_EQ(SplashCanvas::ChooseLogo(config, c.language, c.appName), c.expected);
    }
}

TEST_F(Splash, TheScreenIsFilledFromAppConfigOnTheFirstFrame) {
    content.Write("AppConfig", R"({"SoftwareRegistration": "2024SR0001", "Logo": "splash/logo",
        "LogoEn": "splash/logo-en", "SplashBgColor": "#204080"})");
    Vantor::SplashScene::Register();
    SplashCanvas* splash = StartSplash();
    ASSERT_NE(splash, nullptr);
    Step();
    EXPECT_EQ(splash->softwareRegistration->GetText(), "软著登记号: 2024SR0001");
    const engine::Color bg = splash->splashBg->GetColor();
    // The colour text holds two hex digits a channel: 20 is 32 of 255, about 0.125 red, and 80 is
    // 128 of 255, about 0.502 blue.
    EXPECT_NEAR(bg.r, 0x20 / 255.0f, 1e-3);
    EXPECT_NEAR(bg.b, 0x80 / 255.0f, 1e-3);
    // The fixture's build language is English, so LogoEn is shown although Logo is set as well.
    EXPECT_EQ(splash->logoImage->Sprite(), "splash/logo-en");
    // The procedural logo: the shapes under the image, the image itself clear.
    auto* art = splash->logoImage->GetGameObject()->GetComponentInChildren<Vantor::SplashArt>(true);
    ASSERT_NE(art, nullptr);
    EXPECT_FLOAT_EQ(splash->logoImage->GetColor().a, 0.0f);
    EXPECT_LT(art->Progress(), 0.01f) << "the car starts in its bay";
    Step(120);
    EXPECT_FLOAT_EQ(art->Progress(), 1.0f) << "the car has left its bay";

    // Without a registration number the text is empty, so the label does not appear with nothing
    // after it.
    EXPECT_EQ(SplashCanvas::RegistrationText(""), "");
}

TEST_F(Splash, TheSplashAdIsAskedForOnceWhenTheRuleAllows) {
    // Counts the requests rather than noting that one came, so a splash that asked again on a
    // later frame would fail the test.
    class CountingAds : public testing_support::StubAds {
    public:
        int splashes = 0;
        void ShowSplash() override { ++splashes; }
    };
    const std::pair<bool, int> cases[] = {{true, 1}, {false, 0}};
    for (const auto& [allowed, expected] : cases) {
        SCOPED_TRACE(allowed);
        RegisterGame(0.1f);
        CountingAds ads;
        StartSplash();
        Vantor::AdsManager::SetHandler(&ads);  // after the boot bound its own
        Vantor::AdsManager::SetCanShowSplash(allowed);
        // 130 frames cover the 120 of the floor and the two that activation takes, so the whole
        // life of the splash is counted.
        Step(130);
        EXPECT_TRUE(InGame());
        EXPECT_EQ(ads.splashes, expected);
        // The manager was given the address of a local that dies at the end of this round, so it
        // is unhooked first.
        Vantor::AdsManager::SetHandler(nullptr);
        scene.Clear();
        ResetKit();
    }
}

TEST_F(Splash, TheAgeRatingButtonOpensTheNotice) {
    Vantor::SplashScene::Register();
    SplashCanvas* splash = StartSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Vantor::CADPACanvas>(true), nullptr);
    // Before a hook is set, the button builds the notice canvas itself; the check above shows that
    // it was not there already.
    splash->CADPABtn->onClick.Invoke();
    EXPECT_NE(scene.FindObjectOfType<Vantor::CADPACanvas>(true), nullptr);
    int opened = 0;
    // With a hook set, a press runs the hook. It is static and would outlast this test, but
    // ResetKit clears it on teardown.
    SplashCanvas::SetShowCADPA([&] { ++opened; });
    splash->CADPABtn->onClick.Invoke();
    EXPECT_EQ(opened, 1);
}

}  // namespace
