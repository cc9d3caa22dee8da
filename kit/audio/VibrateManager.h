// VibrateManager: the player's vibration switch ("IsVibrateEnabled", a kit preference) and the
// device vibrator: on the phone the host activity's "vibrator" system service, on the desktop
// a settable vibrator function (none by default, so nothing happens).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Vantor {

class VibrateManager {
public:
    static constexpr std::string_view VIBRATE_ENABLED_KEY = "IsVibrateEnabled";
    // The host's name of the vibrator system service.
    static constexpr std::string_view VIBRATOR_SERVICE = "vibrator";

    static bool IsVibrateEnabled();
    // Only stores the switch; the callers read it before they vibrate.
    static void SetIsVibrateEnabled(bool enabled);

    // Vibrates for this long whatever the switch says. With a host, the activity and its
    // vibrator are fetched on the first call and kept; host call errors surface here.
    static void Vibrate(std::int64_t milliseconds);

    // What vibrates when no host is installed (the desktop's haptics); empty: nothing.
    using DesktopVibrator = std::function<void(std::int64_t milliseconds)>;
    static void SetDesktopVibrator(DesktopVibrator vibrator);

    // Forgets the host activity and vibrator (tests, a host installed anew).
    static void Reset();
};

}  // namespace Vantor
