/*
 * Boots the kit's services in twelve fixed steps and keeps the state this needs in one
 * function-local object: the console hook, the step observer and the cached app settings. Init
 * runs the steps in sequence and reports the end of each through Done. The build switches come
 * from KitServices and decide the language and whether debug drawers are added. A hook or observer
 * has to be set before Init to take part from the first step.
 */
#include "kit/startup/VantorManager.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "kit/audio/AudioManager.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppConfig.h"
#include "kit/bridge/AppManager.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/GMSurface.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/LanguageManager.h"
#include "kit/debug/GMManager.h"
#include "kit/debug/TimeGMHelper.h"
#include "kit/core/ResourcesManager.h"
#include "kit/core/TimeManager.h"
#include "kit/notifications/NotificationsManager.h"
#include "kit/pages/UIManager.h"
#include "kit/tween/TweenManager.h"

namespace Vantor {

namespace {

struct StartupState {
    std::function<void()> gmInit;
    VantorManager::StepObserver observer;
    std::unique_ptr<Vantor::AppConfig> appConfig;
};

StartupState& State() {
    static StartupState state;
    return state;
}

bool GMEnabled() {
    // Without a build configuration the debug drawers stay off.
    const Vantor::BuildConfig* build = VantorManager::BuildConfig();
    return build != nullptr && build->IsGMEnabled;
}

// The language switch of the debug console.
void DrawLanguageButtons(GMSurface& gui) {
    gui.Space(10);
    gui.BeginHorizontal();
    for (const auto& button : LanguageManager::GM_BUTTONS) {
        if (gui.Button(button.label)) LanguageManager::ChangeLanguageTo(button.language);
    }
    gui.EndHorizontal();
}

void Done(int step) {
    // Steps count from 1 and the array from 0: step 1 reads STEPS[0] and step 12 reads STEPS[11].
    // There is no range check, so a new step needs its name in STEPS too.
    if (State().observer) State().observer(step, VantorManager::STEPS[step - 1]);
}

}  // namespace

const Vantor::BuildConfig* VantorManager::BuildConfig() {
    return KitServices::Build();
}

const Vantor::AppConfig* VantorManager::AppConfig() {
    auto& config = State().appConfig;
    // The state owns the asset, so a pointer returned from here is no longer valid after Reset.
    if (!config) config = ResourcesManager::GetAsset<Vantor::AppConfig>();
    return config.get();
}

void VantorManager::SetGMInitHook(std::function<void()> hook) {
    State().gmInit = std::move(hook);
}

void VantorManager::SetStepObserver(StepObserver observer) {
    State().observer = std::move(observer);
}

void VantorManager::Reset() {
    isInitialized = false;
    // The hook and the observer stay in place, so a test can set them once and boot again.
    State().appConfig.reset();
    KitServices::ResetBuild();
}

void VantorManager::Init() {
    const Vantor::BuildConfig* build = BuildConfig();
    const auto language = build != nullptr ? static_cast<DefaultLanguage>(build->Language)
                                           : DefaultLanguage::FollowSystem;
    LanguageManager::Init(language);
    // The drawer list belongs to KitServices, so it can be filled before the console starts in
    // step 3.
    if (GMEnabled()) KitServices::AddGMDrawer(DrawLanguageButtons);
    Done(1);

    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    Done(2);

    // Tests may stand in for the console.
    if (State().gmInit) {
        State().gmInit();
    } else {
        GMManager::Init();
    }
    Done(3);

    TimeManager::Init();
    // The time manager's commands (its drawer lives with the console, which it cannot see).
    if (GMEnabled()) KitServices::AddGMDrawer(TimeGMHelper::RegisterGMHelper);
    Done(4);

    AudioManager::Init();
    Done(5);

    NotificationsManager::Init();
    Done(6);

    TweenManager::Init(300, 30, 0, true);
    Done(7);

    AppManager::Init();
    Done(8);

    AnalyticsManager::Init();
    Done(9);

    // Its drawer joins the console's list itself.
    AdsManager::Init();
    Done(10);

    UIManager::Init();
    Done(11);

    // Set before the last report, so the observer already reads IsInitialized() as true at step
    // 12.
    isInitialized = true;
    Done(12);
}

}  // namespace Vantor
