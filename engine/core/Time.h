// Time: the frame clock. Scaled and unscaled frame time, the fixed step (0.02 s of scaled
// time), the time scale, time since start and the frame count. Written by the frame loop.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // During a fixed step DeltaTime() is the fixed step, as physics code expects.
    static float DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Scaled seconds since start (the fixed-step clock inside a fixed step).
    static double TimeSinceStart() { return inFixedStep_ ? fixedTime_ : time_; }
    static double UnscaledTime() { return unscaledTime_; }
    static double FixedTime() { return fixedTime_; }
    static std::uint64_t FrameCount() { return frameCount_; }
    static std::uint64_t FixedStepCount() { return fixedStepCount_; }
    static bool InFixedStep() { return inFixedStep_; }
    // Upper bound of one frame's scaled time, so a stall does not run a burst of steps.
    static float MaximumDeltaTime() { return maximumDeltaTime_; }
    // Target frame rate asked for by the game (the window's frame pacing reads it).
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Back to the start state (tests, new run).
    static void Reset();

private:
    friend class FrameLoop;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline std::uint64_t frameCount_ = 0;
    static inline std::uint64_t fixedStepCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline int targetFrameRate_ = -1;
};

}  // namespace engine
