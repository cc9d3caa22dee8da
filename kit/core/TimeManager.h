// TimeManager: owns the game's time scale (pause, resume, faster, slower) and remembers when
// the player last left the app ("LeaveTime", written when the app goes to the background or
// quits) and the day the kit first saw in this run ("RegisterDay").
#pragma once

#include <chrono>

#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/Singleton.h"

namespace Vantor {

class TimeManager : public Singleton<TimeManager> {
public:
    // The time scale play runs at when not paused.
    static inline float TimeScale = 1.0f;

    // Creates the instance (so the app's pause and quit notices reach it), reads RegisterDay
    // once and sets TimeScale to 1.
    static void Init();

    static DateTime RegisterDay();
    static DateTime LeaveTime();
    static void SetLeaveTime(DateTime value);
    // Now minus LeaveTime.
    static std::chrono::system_clock::duration LeaveTimeSpan();

    // Engine time scale = TimeScale.
    static void StartGame();
    // Engine time scale = 0.
    static void PauseGame();
    // Engine time scale = scale; TimeScale is unchanged.
    static void SetSpeed(float scale);
    // Only for scale > 1: TimeScale *= scale, then applied.
    static void SpeedUp(float scale);
    // Only for 0 < scale < 1: TimeScale *= scale, then applied.
    static void SlowDown(float scale);
    // TimeScale = 1, then applied.
    static void ResetSpeed();

    // The debug console's commands (its drawer shows "TimeScale:  " and the engine time scale).
    static void GMSpeedUp();     // "加速 x1.25 (可能会影响游戏逻辑)"
    static void GMSlowDown();    // "减速 /1.25 (可能会影响游戏逻辑)"
    static void GMResetSpeed();  // "重置速度(可能会影响游戏逻辑)"

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static void Apply();
};

}  // namespace Vantor
