/*
 * Forwards time and pause calls to TimeManager and delayed calls to TweenManager, and keeps the
 * volume, tester flag, cached build switches and debug drawers itself. Build loads the switches on
 * demand and applies the tester flag at that moment, so whatever changes the flag must also empty
 * the cache.
 */
#include "kit/bridge/KitServices.h"

#include <utility>

#include "kit/bridge/BuildConfig.h"
#include "kit/core/ResourcesManager.h"
#include "kit/core/TimeManager.h"
#include "kit/tween/TweenManager.h"

namespace Vantor {

namespace {

float globalVolume = 1.0f;
bool testerSwitches = false;

std::unique_ptr<BuildConfig>& CachedBuild() {
    static std::unique_ptr<BuildConfig> build;
    return build;
}

}  // namespace

DateTime KitServices::LeaveTime() {
    return TimeManager::LeaveTime();
}

void KitServices::PauseGame() {
    TimeManager::PauseGame();
}

void KitServices::StartGame() {
    TimeManager::StartGame();
}

void KitServices::SetGlobalVolume(float volume) {
    globalVolume = volume;
}

float KitServices::GlobalVolume() {
    return globalVolume;
}

void KitServices::DelayedCall(float seconds, std::function<void()> fn) {
    // The kit's tween instance outlives scene loads, so the call survives its caller.
    TweenManager::Instance();
    TweenManager::DelayedCall(seconds, std::move(fn));
}

const BuildConfig* KitServices::Build() {
    auto& build = CachedBuild();
    // A failed load leaves the cache empty, so the next call tries again.
    if (!build) {
        build = ResourcesManager::GetAsset<BuildConfig>();
        if (build && testerSwitches) build->IsGMEnabled = true;
    }
    return build.get();
}

void KitServices::ResetBuild() {
    CachedBuild().reset();
}

void KitServices::SetTesterSwitches(bool on) {
    testerSwitches = on;
    // Forces a reload, since the flag is only read while loading. Pointers obtained earlier from
    // Build end here.
    CachedBuild().reset();
}

void KitServices::AddGMDrawer(GMDrawer drawer) {
    GMDrawers().push_back(std::move(drawer));
}

std::vector<KitServices::GMDrawer>& KitServices::GMDrawers() {
    // Returned by reference, so AddGMDrawer appends to the very list that callers walk.
    static std::vector<GMDrawer> drawers;
    return drawers;
}

}  // namespace Vantor
