// TweenDriver<Derived>: the driver component of one tween instance and its static operations.
// Each Derived (the game's Tween, the kit's TweenManager) owns its own TweenEngine, so the two
// instances never share cases. The first driver of an instance to wake hooks the engine's three
// lists into the current frame loop (FramePhase::FixedStep for PhysicsStep, FramePhase::Frame
// for Frame, FramePhase::LateFrame for LateFrame). When that driver is destroyed it unhooks
// them and drops the instance's cases: nothing would step them, and their callbacks may point
// into what is being torn down.
//
// Derived provides: static Derived* Instance() - the component frame tasks run on.
#pragma once

#include <functional>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Log.h"
#include "kit/tween/TweenEngine.h"

namespace Vantor {

template <typename Derived, typename Base = engine::Component>
class TweenDriver : public Base {
public:
    static TweenEngine& Engine() {
        static TweenEngine instanceEngine;
        return instanceEngine;
    }

    static void Init(int updateCapacity, int physicsCapacity, int lateCapacity, bool systemLogs) {
        Engine().Init(updateCapacity, physicsCapacity, lateCapacity, systemLogs);
    }

    static void AddTween(TweenCase* tween, TweenType type) { Engine().AddTween(tween, type); }
    static void MarkForKilling(TweenCase* tween) { Engine().MarkForKilling(tween); }
    static void RemoveActiveTween(TweenCase* tween) { Engine().RemoveActiveTween(tween); }

    static TweenCasePtr DelayedCall(float delay, TweenCallbacks::Callback callback,
                                    bool unscaled = false, TweenType type = TweenType::Frame) {
        return Engine().DelayedCall(delay, std::move(callback), unscaled, type);
    }
    static TweenCasePtr DoFloat(float start, float result, float seconds,
                                std::function<void(float)> callback, bool unscaled = false,
                                TweenType type = TweenType::Frame) {
        return Engine().DoFloat(start, result, seconds, std::move(callback), unscaled, type);
    }
    static TweenCasePtr DoFloat(float start, float result, float seconds, float* target,
                                bool unscaled = false, TweenType type = TweenType::Frame) {
        return Engine().DoFloat(start, result, seconds, target, unscaled, type);
    }
    static TweenCasePtr NextFrame(TweenCallbacks::Callback callback, int framesOffset = 1,
                                  bool unscaled = false, TweenType type = TweenType::Frame) {
        return Engine().NextFrame(std::move(callback), framesOffset, unscaled, type);
    }

    // Frame tasks on the driver component, for code without a component of its own. An empty
    // handle when there is no driver.
    static engine::TaskHandle StartFrameTask(engine::Task task) {
        Derived* driver = Derived::Instance();
        if (!driver) {
            engine::Log::Error("[Tween]: no tween driver to run a frame task on");
            return {};
        }
        return driver->engine::Component::StartFrameTask(std::move(task));
    }
    static void StopFrameTask(engine::TaskHandle handle) {
        if (Derived* driver = Derived::Instance()) driver->engine::Component::StopFrameTask(handle);
    }

    static void Pause(TweenType type) { Engine().Pause(type); }
    static void Resume(TweenType type) { Engine().Resume(type); }
    static void Remove(TweenType type) { Engine().Remove(type); }
    static void PauseAll() { Engine().PauseAll(); }
    static void ResumeAll() { Engine().ResumeAll(); }
    static void RemoveAll() { Engine().RemoveAll(); }

protected:
    TweenDriver() = default;
    ~TweenDriver() override { Engine().Detach(this); }

    void Awake() override {
        engine::FrameLoop* loop = engine::FrameLoop::Current();
        if (!UNPARK_ASSERT(loop,
                           "[Tween]: a tween driver woke with no frame loop; create drivers "
                           "in a scene that a FrameLoop runs"))
            return;
        Engine().Attach(*loop, this);
    }
    void OnDestroy() override {
        if (!Engine().IsDrivenBy(this)) return;
        Engine().Detach(this);
        Engine().Reset();
    }
};

}  // namespace Vantor
