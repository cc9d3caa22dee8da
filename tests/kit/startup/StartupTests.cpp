// The kit's boot: its twelve steps in order with what each leaves behind, the debug drawers in
// step order, the leave time written on pause and quit and read back by the next run.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "kit/bridge/AppConfig.h"
#include "kit/bridge/GMSurface.h"
#include "kit/tween/TweenManager.h"

namespace {

using namespace std::chrono_literals;
using Vantor::VantorManager;

// Records what a debug drawer draws.
class RecordingSurface : public Vantor::GMSurface {
public:
    // Labels and buttons share one list, told apart by prefix, so a comparison also checks the
    // order in which they were drawn.
    std::vector<std::string> items;
    // Ignored, so a change of spacing does not break the comparisons.
    void Space(float) override {}
    void Label(std::string_view text) override { items.push_back("label:" + std::string(text)); }
    bool Button(std::string_view text) override {
        items.push_back("button:" + std::string(text));
        // No button counts as pressed, so drawing with this surface only records and sets off no
        // action.
        return false;
    }
};

class Startup : public startup_test::StartupFixture {};

TEST_F(Startup, InitRunsItsTwelveStepsInOrderAndIsInitializedOnlyAtTheEnd) {
    // The kit's state as it was when the observer reported a step. Reading it after Init would
    // show only the final state, not which step brought each part.
    struct Seen {
        std::string step;
        bool initialized;
        std::string language;
        bool timeManager;
        bool tweenManager;
        bool rootCanvas;
        size_t drawers;
        int frameRate;
    };
    std::vector<Seen> seen;
    bool gmHookRan = false;
    VantorManager::SetGMInitHook([&] { gmHookRan = true; });
    // Sets a value the boot does not use, so that the change to 60 in step 2 can be seen.
    engine::Time::SetTargetFrameRate(-1);
    VantorManager::SetStepObserver([&](int step, std::string_view name) {
        // Steps count from 1 without gaps: nothing has been recorded at the first report, so it
        // must carry step 1.
        EXPECT_EQ(step, static_cast<int>(seen.size()) + 1);
        // The observer is told of a step after its work is done, so a record includes what that
        // step itself brought, such as the root canvas at step 11.
        seen.push_back({std::string(name), VantorManager::IsInitialized(),
                        Vantor::Localization::CurrentLanguage(),
                        scene.FindObjectOfType<Vantor::TimeManager>(true) != nullptr,
                        scene.FindObjectOfType<Vantor::TweenManager>(true) != nullptr,
                        Vantor::UIManager::RootCanvas() != nullptr,
                        Vantor::KitServices::GMDrawers().size(), engine::Time::TargetFrameRate()});
        if (step == 3) {
            EXPECT_TRUE(gmHookRan) << "the debug console's Init is step 3";
        }
        // Together with the check at step 3 this pins the hook to step 3: not run when step 2 is
        // reported, run when step 3 is.
        if (step == 2) {
            EXPECT_FALSE(gmHookRan);
        }
    });
    EXPECT_FALSE(VantorManager::IsInitialized());
    VantorManager::Init();

    const std::vector<std::string> order = {"LanguageManager", "FrameRate",    "GMManager",
                                            "TimeManager",     "AudioManager", "Notifications",
                                            "TweenManager",    "AppManager",   "AnalyticsManager",
                                            "AdsManager",      "UIManager",    "IsInitialized"};
    // Stops here on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(seen.size(), order.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].step);
        const int step = static_cast<int>(i) + 1;
        EXPECT_EQ(seen[i].step, order[i]);
        // IsInitialized is still false when step 11 is reported, so code that runs inside earlier
        // steps cannot rely on it.
        EXPECT_EQ(seen[i].initialized, step == 12);
        EXPECT_EQ(seen[i].language, "English");  // step 1 reads the build's language
        EXPECT_EQ(seen[i].frameRate, step >= 2 ? 60 : -1);
        EXPECT_EQ(seen[i].timeManager, step >= 4);
        EXPECT_EQ(seen[i].tweenManager, step >= 7);
        EXPECT_EQ(seen[i].rootCanvas, step >= 11);
    }
    // Drawers of steps 1, 4, 10 and 11, each joining as its step runs.
    const size_t drawersAfter[] = {1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 4, 4};
    // The index is the step less one: index 3 is step 4, where the count goes from 1 to 2 as the
    // time drawer joins.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].drawers, drawersAfter[i]) << i + 1;
    EXPECT_TRUE(VantorManager::IsInitialized());

    auto& drawers = Vantor::KitServices::GMDrawers();
    ASSERT_EQ(drawers.size(), 4u);
    RecordingSurface language, time;
    // Drawers are found by position: 0 joined in step 1 and draws the language buttons, 1 joined
    // in step 4 and draws the time scale.
    drawers[0](language);
    drawers[1](time);
    EXPECT_EQ(language.items, (std::vector<std::string>{"button:切换英文", "button:切换中文(简体)",
                                                        "button:切换中文(繁体)"}));
    ASSERT_FALSE(time.items.empty());
    EXPECT_EQ(time.items[0], "label:TimeScale:  1");
}

TEST_F(Startup, WithoutTheConsoleSwitchNoDrawerJoins) {
    // Overrides the fixture's BuildConfig, which turns the console on, and must be written before
    // Init reads it.
    content.Write("BuildConfig", R"({"IsGMEnabled": false, "Language": 3})");
    VantorManager::Init();
    EXPECT_TRUE(Vantor::KitServices::GMDrawers().empty());
    EXPECT_TRUE(VantorManager::IsInitialized());
}

TEST_F(Startup, TheLanguageButtonsSwitchTheTable) {
    VantorManager::Init();
    // Reports a press for the one button whose text matches, so a single drawing pass acts like a
    // click on it.
    class Pressing : public RecordingSurface {
    public:
        std::string press;
        bool Button(std::string_view text) override { return text == press; }
    } gui;
    // The boot starts in English and this order ends with it, so each press has to change the
    // language; a button that did nothing could not pass.
    const std::pair<const char*, const char*> cases[] = {
        {"切换中文(繁体)", "Chinese (Traditional)"},
        {"切换中文(简体)", "Chinese (Simplified)"},
        {"切换英文", "English"},
    };
    for (const auto& [button, language] : cases) {
        gui.press = button;
        Vantor::KitServices::GMDrawers()[0](gui);
        EXPECT_EQ(Vantor::Localization::CurrentLanguage(), language) << button;
    }
}

TEST_F(Startup, TheLeaveTimeIsWrittenOnPauseAndOnQuitAndReadBackByTheNextRun) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the scene is
        // handed in as an argument.
        void (*leave)(engine::Scene&);
    };
    const Case cases[] = {
        {"sent to the background",
         [](engine::Scene& s) {
             s.Broadcast([](engine::Component& c) { c.OnApplicationPause(true); });
         }},
        {"quit",
         [](engine::Scene& s) {
             s.Broadcast([](engine::Component& c) { c.OnApplicationQuit(); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the case before has written, in the store and in the cache, so the key
        // found below must come from this case's leave.
        engine::Prefs::DeleteKey("settings_LeaveTime");
        Vantor::GameSettingsPrefs::ClearCaches();
        VantorManager::Init();
        const auto before = std::chrono::system_clock::now();
        c.leave(scene);
        EXPECT_TRUE(engine::Prefs::HasKey("settings_LeaveTime"));

        // The next run: a new store and kit; the leave time is the one written.
        scene.Clear();
        ResetKit();
        // Comes after the old scene and kit are gone, so the value read below has to come from
        // what was stored.
        store.Restart();
        const auto read = Vantor::TimeManager::LeaveTime();
        // The stored time loses its fraction: leaving at 10.7 s reads back as 10, which is 0.7 s
        // before `before`. The next check bounds the other side, so a time far ahead fails as
        // well.
        EXPECT_LE(before - read, 1s);  // stored to the second
        EXPECT_LE(read - before, 1s);
        EXPECT_GT(Vantor::TimeManager::LeaveTimeSpan(), -1s);
    }
}

TEST_F(Startup, ComingBackFromTheBackgroundWritesNoLeaveTime) {
    VantorManager::Init();
    // The same callback reports leaving and returning; false means the app is back, and that must
    // not count as a leave.
    scene.Broadcast([](engine::Component& c) { c.OnApplicationPause(false); });
    EXPECT_FALSE(engine::Prefs::HasKey("settings_LeaveTime"));
}

TEST_F(Startup, ConfigAssetsAreCachedAndReadAgainWhileMissing) {
    content.Remove("AppConfig");
    EXPECT_EQ(VantorManager::AppConfig(), nullptr);
    content.Write("AppConfig", R"({"AppName1": "Later"})");
    // The miss above was not cached: the same call finds the asset now that it exists, without a
    // reset in between.
    ASSERT_NE(VantorManager::AppConfig(), nullptr);
    EXPECT_EQ(VantorManager::AppConfig()->AppName1, "Later");
    content.Write("AppConfig", R"({"AppName1": "Changed"})");
    EXPECT_EQ(VantorManager::AppConfig()->AppName1, "Later");  // cached once found
}

}  // namespace
