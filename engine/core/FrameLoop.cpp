/*
 * Advances the static clocks in Time, then drives the scene, the hooks and the waiting frame tasks
 * through one frame. The clocks move first, so what runs afterwards sees the values of this frame.
 * Scaled time also goes into an accumulator, which pays for fixed steps and carries the remainder
 * over to the next frame.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/FrameTaskScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
FrameLoop* g_loop = nullptr;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    time_ = unscaledTime_ = fixedTime_ = 0;
    frameCount_ = fixedStepCount_ = 0;
    inFixedStep_ = false;
    targetFrameRate_ = -1;
}

FrameLoop::FrameLoop(Scene& scene) : scene_(scene) { g_loop = this; }

FrameLoop::~FrameLoop() {
    // An older loop destroyed after a newer one was built must leave the newer one's pointer
    // alone.
    if (g_loop == this) g_loop = nullptr;
}

FrameLoop* FrameLoop::Current() { return g_loop; }

FrameLoop::HookId FrameLoop::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    auto& list = hooks_[static_cast<int>(phase)];
    const HookId id = nextId_++;
    // upper_bound lands behind equal orders, which keeps ties in order of adding: a new 0 in the
    // list 0, 0, 5 goes to index 2.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Hook& h) { return o < h.order; });
    list.insert(at, Hook{id, order, std::move(hook)});
    return id;
}

void FrameLoop::RemoveHook(HookId id) {
    // One counter numbers the hooks of all phases, so the id alone finds its hook; an unknown id
    // removes nothing.
    for (auto& list : hooks_) std::erase_if(list, [id](const Hook& h) { return h.id == id; });
}

void FrameLoop::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) list[i].fn();
}

void FrameLoop::Step(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    Time::frameCount_++;
    Time::unscaledDeltaTime_ = unscaledDelta;
    Time::unscaledTime_ += unscaledDelta;
    // The cap applies before the scale, and to scaled time only. With a cap of 0.1 and a scale of
    // 0.5, a frame of 0.3 s advances scaled time by 0.05 and unscaled time by 0.3.
    Time::deltaTime_ = std::min(unscaledDelta, Time::maximumDeltaTime_) * Time::timeScale_;
    Time::time_ += Time::deltaTime_;

    SceneManager::Tick();
    RunHooks(FramePhase::FrameStart);
    scene_.RunStarts();

    auto& tasks = FrameTaskScheduler::Get();
    if (Time::timeScale_ > 0) {
        fixedAccumulator_ += Time::deltaTime_;
        const double step = Time::fixedDeltaTime_;
        // The small tolerance lets a step run when rounding leaves the accumulator a hair short.
        // With a step of 0.02, 0.05 s runs two steps and keeps about 0.01.
        while (fixedAccumulator_ >= step - 1e-7) {
            fixedAccumulator_ -= step;
            Time::inFixedStep_ = true;
            Time::fixedTime_ += step;
            Time::fixedStepCount_++;
            scene_.RunFixedUpdate();
            RunHooks(FramePhase::FixedStep);
            RunHooks(FramePhase::Physics);
            tasks.ResumeAfterFixedStep();
            Time::inFixedStep_ = false;
            // Components added during this step get their Start before the next fixed step or
            // Update.
            scene_.RunStarts();
        }
    }

    scene_.RunStarts();
    scene_.RunUpdate();
    tasks.ResumeAfterUpdate();
    RunHooks(FramePhase::Frame);
    scene_.RunLateUpdate();
    RunHooks(FramePhase::LateFrame);
    RunHooks(FramePhase::Render);
    tasks.ResumeEndOfFrame();
    RunHooks(FramePhase::FrameEnd);
    scene_.FlushDestroyed();
}

void FrameLoop::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace engine
