/*
 * Keeps the wanted play speed in TimeScale, passes it to the engine, and stores the leave time in
 * the game settings. PauseGame and SetSpeed change only the engine's scale, so StartGame can bring
 * TimeScale back. The faster and slower calls multiply TimeScale, so their factors build up until
 * ResetSpeed.
 */
#include "kit/core/TimeManager.h"

#include "engine/core/Time.h"
#include "kit/core/GameSettingsKey.h"

namespace Vantor {

void TimeManager::Init() {
    Instance();
    RegisterDay();
    TimeScale = 1.0f;
}

DateTime TimeManager::RegisterDay() {
    return GameSettingsPrefs::GetDateTime(
        GameSettingsKey::RegisterDay,
        GameSettingsPrefs::StartOfDay(std::chrono::system_clock::now()));
}

DateTime TimeManager::LeaveTime() {
    return GameSettingsPrefs::GetDateTime(GameSettingsKey::LeaveTime,
                                          std::chrono::system_clock::now());
}

void TimeManager::SetLeaveTime(DateTime value) {
    GameSettingsPrefs::SetDateTime(GameSettingsKey::LeaveTime, value);
}

// With no stored leave time the fallback is the current moment, so the span is close to zero. It
// follows the wall clock and can turn negative when the device clock is set back.
std::chrono::system_clock::duration TimeManager::LeaveTimeSpan() {
    return std::chrono::system_clock::now() - LeaveTime();
}

void TimeManager::Apply() {
    engine::Time::SetTimeScale(TimeScale);
}

void TimeManager::StartGame() {
    Apply();
}

void TimeManager::PauseGame() {
    engine::Time::SetTimeScale(0.0f);
}

void TimeManager::SetSpeed(float scale) {
    engine::Time::SetTimeScale(scale);
}

void TimeManager::SpeedUp(float scale) {
    if (scale <= 1.0f) return;
    TimeScale *= scale;
    // Applying also ends a pause, because it overwrites the engine's 0 with TimeScale.
    Apply();
}

void TimeManager::SlowDown(float scale) {
    // A factor of 0 or less would stop play for good: no later SpeedUp could bring it back.
    if (!(scale > 0.0f && scale < 1.0f)) return;
    TimeScale *= scale;
    Apply();
}

void TimeManager::ResetSpeed() {
    TimeScale = 1.0f;
    Apply();
}

void TimeManager::GMSpeedUp() {
    TimeScale *= 1.25f;
    Apply();
}

void TimeManager::GMSlowDown() {
    // 0.8 is 1 / 1.25, so one press of each command brings the scale back, apart from float
    // rounding.
    TimeScale *= 0.8f;
    Apply();
}

void TimeManager::GMResetSpeed() {
    ResetSpeed();
}

void TimeManager::OnApplicationPause(bool paused) {
    // Only leaving counts; coming back writes nothing.
    if (paused) SetLeaveTime(std::chrono::system_clock::now());
}

void TimeManager::OnApplicationQuit() {
    SetLeaveTime(std::chrono::system_clock::now());
}

}  // namespace Vantor
