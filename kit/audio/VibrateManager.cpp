/*
 * Stores the vibration switch and drives the vibrator. Vibrate uses the desktop function when no
 * host bridge is installed; otherwise it looks up the host's vibrator service once, keeps it in
 * shared state and calls it.
 */
#include "kit/audio/VibrateManager.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "kit/bridge/HostActivity.h"
#include "kit/bridge/HostBridge.h"
#include "kit/core/GameSettingsPrefs.h"

namespace Vantor {
namespace {

struct State {
    std::shared_ptr<HostActivity> host;
    HostObject vibrator;
    bool looked = false;  // the vibrator was asked for (it may be the host's null)
    VibrateManager::DesktopVibrator desktop;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

bool VibrateManager::IsVibrateEnabled() {
    return GameSettingsPrefs::GetBool(VIBRATE_ENABLED_KEY, true);
}

void VibrateManager::SetIsVibrateEnabled(bool enabled) {
    GameSettingsPrefs::SetBool(VIBRATE_ENABLED_KEY, enabled);
}

void VibrateManager::Vibrate(std::int64_t milliseconds) {
    State& s = Shared();
    // Checked on every call, so the desktop path never touches the cached host objects.
    if (!HostBridge::IsInstalled()) {
        if (s.desktop) s.desktop(milliseconds);
        return;
    }
    if (!s.looked) {
        s.host = HostBridge::BindClass(HostActivity::CLASS_NAME);
        const HostObject activity = s.host->CurrentActivity();
        // The service is requested from the current activity, so one must exist by the first
        // vibration.
        s.vibrator =
            s.host->CallObjectObject(activity, "getSystemService", {std::string(VIBRATOR_SERVICE)});
        // Set only after the lookup has finished: if a host call throws, the next call tries
        // again. A null vibrator counts as finished, so the warning is logged once and later calls
        // return quietly.
        s.looked = true;
        if (!s.vibrator) engine::Log::Warning("VibrateManager: the device has no vibrator");
    }
    if (!s.vibrator) return;
    s.host->CallObject(s.vibrator, "vibrate", {milliseconds});
}

void VibrateManager::SetDesktopVibrator(DesktopVibrator vibrator) {
    Shared().desktop = std::move(vibrator);
}

// Clearing the flag makes the next call look everything up again. The desktop function is kept.
void VibrateManager::Reset() {
    State& s = Shared();
    s.host.reset();
    s.vibrator = {};
    s.looked = false;
}

}  // namespace Vantor
