// StartupFixture: a fresh scene and preference store, the shipped content with the build's
// language fixed to English, and every kit service the boot touches back at its start state.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "kit/audio/AudioManager.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppManager.h"
#include "kit/bridge/HostBridge.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/LanguageManager.h"
#include "kit/core/Localization.h"
#include "kit/core/Singleton.h"
#include "kit/core/TimeManager.h"
#include "kit/notifications/AndroidNotificationSender.h"
#include "kit/pages/UIManager.h"
#include "kit/startup/ScenesManager.h"
#include "kit/startup/SplashCanvas.h"
#include "kit/startup/VantorManager.h"
#include "support/EngineFixture.h"
#include "support/ScratchPrefs.h"
#include "support/TempContent.h"

namespace startup_test {

// Gives each test a kit at its start state by resetting the static services both before the test
// and after it. The content and the preference store are members, so they exist before the
// constructor body writes BuildConfig and are destroyed after the destructor body has finished.
// ResetKit can also be called in the middle of a test to begin another boot, once the scene has
// been cleared.
class StartupFixture : public testing_support::EngineFixture {
protected:
    StartupFixture() {
        ResetKit();
        content.Write("BuildConfig",
                      R"({"IsGMEnabled": true, "Language": 3, "FirstSceneName": "Game"})");
    }
    ~StartupFixture() override {
        // The scene goes first, so its components are torn down while the services and handlers
        // they may use are still in place.
        scene.Clear();
        ResetKit();
    }

    // Leaves the content, the store and the engine's clock without a direct call; a test that
    // changes those between rounds deals with them itself.
    static void ResetKit() {
        Vantor::SingletonBase::ResetAll();
        Vantor::HostBridge::Uninstall();
        Vantor::AdsManager::Reset();
        Vantor::AnalyticsManager::SetHandler(nullptr);
        Vantor::AppManager::SetHandler(nullptr);
        Vantor::UIManager::Reset();
        Vantor::AudioManager::Reset();
        Vantor::AndroidNotificationSender::Reset();
        Vantor::KitServices::GMDrawers().clear();
        Vantor::VantorManager::Reset();
        Vantor::VantorManager::SetGMInitHook(nullptr);
        Vantor::VantorManager::SetStepObserver(nullptr);
        Vantor::ScenesManager::Reset();
        Vantor::SplashCanvas::SetShowCADPA(nullptr);
        Vantor::LanguageManager::SetStartupLanguage("");
        Vantor::Localization::Reset();
        Vantor::TimeManager::TimeScale = 1.0f;
    }

    testing_support::TempContent content{testing_support::TempContent::From::Shipped};
    // Settings are cached outside the store, so a fresh store alone could still show old values;
    // the callback lets the store have those caches dropped.
    testing_support::ScratchPrefs store{Vantor::GameSettingsPrefs::ClearCaches};
};

}  // namespace startup_test
