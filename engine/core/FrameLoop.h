// FrameLoop: one frame of the engine, in this order:
//   frame start hooks (input, scene loading) - Start of new components -
//   fixed steps (0..n of 0.02 s scaled time: FixedUpdate, fixed-step hooks such as the
//   physics-step tween list, physics hooks: collision detection and contact callbacks,
//   tasks waiting for a fixed step) - Update - frame tasks resumed after a frame -
//   frame hooks (every-frame tween list) - LateUpdate - late hooks (after-frame tween list) -
//   render hooks - end-of-frame tasks - frame end hooks - deferred destroys.
// Time scale 0 stops scaled time and fixed steps; unscaled time runs on.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Scene;

enum class FramePhase { FrameStart, FixedStep, Physics, Frame, LateFrame, Render, FrameEnd, Count };

class FrameLoop {
public:
    using HookId = int;

    explicit FrameLoop(Scene& scene);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The loop driving the current scene (set by the last constructed loop).
    static FrameLoop* Current();

    // Hooks of a phase run in ascending order, ties in order of adding.
    HookId AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(HookId id);

    // Runs one frame that took `unscaledDelta` seconds of real time.
    void Step(float unscaledDelta);
    // Runs `frames` frames of `dt` each.
    void Run(int frames, float dt);

    Scene& GetScene() { return scene_; }

private:
    struct Hook {
        HookId id;
        int order;
        std::function<void()> fn;
    };
    void RunHooks(FramePhase phase);

    Scene& scene_;
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    HookId nextId_ = 1;
    double fixedAccumulator_ = 0;
};

}  // namespace engine
