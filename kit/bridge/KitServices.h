// KitServices: the neighbouring kit services the bridge leans on (time bookkeeping and
// pausing, the global volume, delayed calls, build switches, debug drawers), reached through
// one place so the bridge follows those modules as they change.
#pragma once

#include <functional>
#include <vector>

#include "kit/core/GameSettingsPrefs.h"

namespace Vantor {

class GMSurface;
struct BuildConfig;

class KitServices {
public:
    // When the player last left the app (TimeManager).
    static DateTime LeaveTime();
    // Pause / resume play (TimeManager: engine time scale 0 / the kit's running time scale).
    static void PauseGame();
    static void StartGame();

    // The master volume of every audio player (0 silences the game under a test ad).
    static void SetGlobalVolume(float volume);
    static float GlobalVolume();

    // Runs fn once after `seconds` of scaled time on the kit's tween instance (so it outlives
    // the caller's own object).
    static void DelayedCall(float seconds, std::function<void()> fn);

    // The build switches (loaded once, again after a failed load); nullptr while missing.
    static const BuildConfig* Build();
    // Drops the cached build switches (tests, content reload).
    static void ResetBuild();
    // Turns the tester switches on over the shipped build (--debug-console, tests); holds
    // across ResetBuild until turned off.
    static void SetTesterSwitches(bool on);

    // The debug console's command drawers, in the order they were added.
    using GMDrawer = std::function<void(GMSurface&)>;
    static void AddGMDrawer(GMDrawer drawer);
    static std::vector<GMDrawer>& GMDrawers();
};

}  // namespace Vantor
