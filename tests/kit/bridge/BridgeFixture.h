// BridgeFixture: a fresh scene, an empty in-memory preference store, no host, no handlers and
// no singletons per test; the log is captured.
#pragma once

#include <memory>
#include <string>

#include "FakeHost.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/prefs/Prefs.h"
#include "kit/bridge/AdsKelvaneAndroidHandler.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsKelvaneAndroidHandler.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppKelvaneAndroidHandler.h"
#include "kit/bridge/AppManager.h"
#include "kit/bridge/ExternalBrowser.h"
#include "kit/bridge/HostBridge.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/Singleton.h"
#include "kit/core/TimeManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace bridge_test {

class BridgeFixture : public testing_support::EngineFixture {
protected:
    // Resets before the test as well as after it, because tests outside this fixture can also
    // leave global kit state behind.
    BridgeFixture() {
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        ResetKit();
        log.Clear();  // the log starts with the test
    }
    ~BridgeFixture() override {
        // The scene goes first, so that objects being destroyed still find the singletons and
        // handlers in place.
        scene.Clear();
        ResetKit();
    }

    // Puts the kit's global state back to its defaults. New static state in the kit needs a line
    // here, or it leaks from one test into the next.
    static void ResetKit() {
        engine::Prefs::Close();
        // Goes together with closing the store: cached values would otherwise outlive it.
        Vantor::GameSettingsPrefs::ClearCaches();
        Vantor::SingletonBase::ResetAll();
        Vantor::HostBridge::Uninstall();
        // These static activity references came from the old host; kept, they would be used with
        // the next test's host.
        Vantor::AdsKelvaneAndroidHandler::mainActivity.reset();
        Vantor::AnalyticsKelvaneAndroidHandler::mainActivity.reset();
        Vantor::AppKelvaneAndroidHandler::mainActivity.reset();
        Vantor::AdsManager::Reset();
        Vantor::AnalyticsManager::SetHandler(nullptr);
        Vantor::AppManager::SetHandler(nullptr);
        Vantor::KitServices::ResetBuild();
        Vantor::KitServices::GMDrawers().clear();
        Vantor::KitServices::SetGlobalVolume(1.0f);
        Vantor::ExternalBrowser::SetLauncher(nullptr);
        Vantor::TimeManager::TimeScale = 1.0f;
        // A test may end while paused, which would freeze scaled time in the next one.
        engine::Time::SetTimeScale(1.0f);
    }

    // Installs a fresh fake host and returns it.
    FakeHost& InstallHost() {
        // A second call replaces the first host, so references returned earlier must not be used
        // after it.
        host = std::make_shared<FakeHost>();
        Vantor::HostBridge::Install(host);
        return *host;
    }

    testing_support::LogCapture log;
    std::shared_ptr<FakeHost> host;
};

}  // namespace bridge_test
