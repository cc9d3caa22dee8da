// VantorManager: boots the kit, once, from the splash: localisation, frame rate, debug
// console, time bookkeeping, audio, reminders, the kit's tween instance, app services,
// analytics, ads and the page manager, in that order; then IsInitialized. Also the kit's two
// configuration assets.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace Vantor {

struct AppConfig;
struct BuildConfig;

class VantorManager {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    // The start-up steps, in order (an observer hears each as it ends).
    static constexpr std::string_view STEPS[] = {
        "LanguageManager",  "FrameRate",     "GMManager",    "TimeManager",
        "AudioManager",     "Notifications", "TweenManager", "AppManager",
        "AnalyticsManager", "AdsManager",    "UIManager",    "IsInitialized",
    };

    static void Init();
    // True once Init has run to its end.
    static bool IsInitialized() { return isInitialized; }

    // The build switches and the app settings: loaded on first read, cached, read again while
    // missing. nullptr when the asset is missing everywhere (logged by the lookup).
    static const Vantor::BuildConfig* BuildConfig();
    static const Vantor::AppConfig* AppConfig();

    // Stands in for step 3, the debug console's Init (tests; nullptr: the console's own).
    static void SetGMInitHook(std::function<void()> hook);
    // Hears the end of every step: its number (1..12) and its name (tests, traces).
    using StepObserver = std::function<void(int step, std::string_view name)>;
    static void SetStepObserver(StepObserver observer);

    // Forgets the initialised state and the cached assets (tests, a new run).
    static void Reset();

private:
    static inline bool isInitialized = false;
};

}  // namespace Vantor
