// Scripted headless play through the settings: open them from the main page with taps, switch
// sound, music and vibration off, then start the game again from the same data folder (a new
// scene over the same preference file, as a new run would): all three are still off, the page
// shows their off faces, and no music starts.
#include <gtest/gtest.h>

#include "engine/core/DataPaths.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameScene.h"
#include "game/flow/UIPages.h"
#include "game/model/ConfigManager.h"
#include "game/persistence/PrefsSettings.h"
#include "game/screens/MainPage.h"
#include "game/screens/SettingsPage.h"
#include "kit/audio/AudioManager.h"
#include "kit/audio/VibrateManager.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/pages/UIManager.h"
#include "kit/tween/TweenManager.h"
#include "support/AudioRecorder.h"
#include "support/GamePages.h"
#include "support/GameWorld.h"

namespace {

using Page = UIPages::Page;
using Vantor::AudioManager;
using Vantor::VibrateManager;

class SettingsScenarioTest : public game_testing::GameWorld, protected testing_support::GamePages {
protected:
    SettingsScenarioTest() { OpenStore(); }

    // The platform store on its file in the data folder, read as a new run reads it.
    static void OpenStore() {
        Vantor::GameSettingsPrefs::ClearCaches();
        ASSERT_TRUE(engine::Prefs::Open(engine::DataPaths::File("prefs.db")));
        Brenvale::PrefsSettings::Init(Brenvale::PrefsSettings::LoadAsset());
    }
    // The game started over: the old scene gone, the services fresh, the store opened again.
    void Relaunch() {
        scene.Clear();
        GameScene::ResetServices();
        OpenStore();
        Vantor::UIManager::Reset();
        Vantor::TweenManager::Init(300, 30, 0, false);
        audio.played.clear();
    }
    // The second level, so the main page shows its side buttons.
    void Launch() {
        Start(Database({RowLevel(2), RowLevel(2), RowLevel(3)}), 2);
        Settle();
    }
    bool Tap(const engine::ui::Button* button) {
        const bool hit = Press(ui, button);
        Step(2);
        return hit;
    }
    SettingsPage* OpenSettings() {
        auto* main = PageOf<MainPage>(Page::Main);
        if (main == nullptr || !Tap(main->settingsButton.Get())) return nullptr;
        StepSeconds(0.6f);
        return UIPages::IsOpened(Page::Settings) ? PageOf<SettingsPage>(Page::Settings) : nullptr;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }

    testing_support::AudioRecorder audio;
    engine::ui::UISystem ui{loop};
};

TEST_F(SettingsScenarioTest, SwitchesTurnedOffInTheSettingsStayOffAfterARestart) {
    Launch();
    ASSERT_TRUE(UIPages::IsOpened(Page::Main));
    ASSERT_EQ(AudioManager::ActiveMusic().size(), 1u);  // the game's music plays

    SettingsPage* page = OpenSettings();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Tap(page->soundButton.Get()));
    ASSERT_TRUE(Tap(page->musicButton.Get()));
    ASSERT_TRUE(Tap(page->vibrationButton.Get()));
    EXPECT_FALSE(AudioManager::IsAudioEnabled());
    EXPECT_FALSE(AudioManager::IsMusicEnabled());
    EXPECT_FALSE(VibrateManager::IsVibrateEnabled());
    EXPECT_TRUE(AudioManager::ActiveMusic().empty());
    ASSERT_TRUE(Tap(page->closeButton.Get()));
    StepSeconds(0.6f);
    EXPECT_FALSE(UIPages::IsOpened(Page::Settings));

    Relaunch();
    Launch();
    EXPECT_FALSE(AudioManager::IsAudioEnabled());
    EXPECT_FALSE(AudioManager::IsMusicEnabled());
    EXPECT_FALSE(VibrateManager::IsVibrateEnabled());
    EXPECT_TRUE(AudioManager::ActiveMusic().empty());
    EXPECT_EQ(audio.Music(), 0);
    EXPECT_TRUE(audio.played.empty());  // sound is off: not even the bounce-in

    page = OpenSettings();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Shown(page->soundOnImage));
    EXPECT_TRUE(Shown(page->soundOffImage));
    EXPECT_FALSE(Shown(page->musicOnImage));
    EXPECT_TRUE(Shown(page->musicOffImage));
    EXPECT_FALSE(Shown(page->vibrationOnImage));
    EXPECT_TRUE(Shown(page->vibrationOffImage));
    EXPECT_EQ(page->soundButton->TargetGraphic(),
              page->soundOffImage->GetComponent<engine::ui::Image>());

    // Sound back on from the page: the click after the switch is heard.
    ASSERT_TRUE(Tap(page->soundButton.Get()));
    EXPECT_TRUE(AudioManager::IsAudioEnabled());
    EXPECT_EQ(audio.Sounds(ConfigManager::AudioConfig()->buttonSound), 1);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

}  // namespace
