// TweenCase: one running animation of the tween engine: moves one value of one target from
// its value at creation to a result over `delay` seconds, shaped by an easing curve, and calls
// back once on completion. Derived kinds fill the four virtual slots.
//
// Sections: fields - chaining operations - virtual slots - ownership.
// Cases are made with MakeTween (or the engine's Create/StartCase) and held through TweenPtr;
// the engine keeps a share while the case sits in a phase list. Every chaining operation
// returns the case so calls chain: Tween::DoFloat(...)->SetEasing(...)->OnComplete(...).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kit/tween/Ease.h"
#include "kit/tween/TweenCallbacks.h"
#include "kit/tween/TweenPtr.h"
#include "kit/tween/TweenType.h"

namespace Vantor {

class TweenEngine;
class TweenCase;
using TweenCasePtr = TweenPtr<TweenCase>;

class TweenCase {
    // Laid out so that everything a step reads - the progress, the duration, the flags, the
    // curve and, for the float kinds, the two ends and the target - sits in the first cache
    // line of the case (cases are line-aligned); what only starting, killing and completing
    // touch comes after.
public:
    // ---- fields: read freely; change them through the operations below -----------------
    // Progress in [0, 1]. A running float case that writes a plain target is stepped from the
    // engine's dense lanes, which keep its progress meanwhile: read it through Progress().
    float state = 0;
    float delay = 0;  // the duration in seconds (there is no start delay)

private:
    // 1 / delay, refreshed when delay changes: a step multiplies instead of dividing.
    float invDelay_ = 0;
    float invDelayOf_ = 0;

public:
    Ease::EaseFunction easeFunction = Ease::GetFunction(Ease::Type::Linear);

protected:
    // The float kinds' ends and target, kept here in the step's cache line (TweenCaseFloat).
    float floatStart_ = 0;
    float floatResult_ = 0;
    float* floatTarget_ = nullptr;

public:
    bool isActive = false;
    bool isPaused = false;
    bool isUnscaled = false;
    bool isCompleted = false;

protected:
    // False for kinds without a target (timers): the step then skips the Validate call.
    bool checksTarget = true;
    // Kinds the step applies itself, without the virtual Invoke and DefaultComplete.
    enum class StepKind : unsigned char {
        Virtual,        // Invoke / DefaultComplete
        FloatToTarget,  // TweenCaseFloat writing a float it was given
        FloatCallback,  // TweenCaseFloat handing the value to its callback
    };
    StepKind stepKind = StepKind::Virtual;

private:
    // The curve SetEasing chose (an Ease::Type); the step picks it by a switch while
    // easeFunction is still that curve's function.
    unsigned char easeType_ = 0;

public:
    bool isKilling = false;
    int activeId = -1;  // index in its phase list; -1 once removed (or never started)

private:
    int refCount_ = 0;
    TweenEngine* engine_ = nullptr;
    // Slot in the engine's dense float lanes while the engine steps the case there, or -1. The
    // operations below hand the case back to the ordinary step before they change it; fields
    // written by hand while it is in a lane are not seen until then.
    int lane_ = -1;
    void HandBack();

public:
    TweenType tweenType = TweenType::Frame;
    engine::Ref<engine::GameObject> parentObject;
    TweenCallbacks onCompleteCallback;

    virtual ~TweenCase() = default;
    TweenCase(const TweenCase&) = delete;
    TweenCase& operator=(const TweenCase&) = delete;

    // ---- chaining operations -------------------------------------------------------------
    TweenCasePtr SetEasing(Ease::Type type);
    TweenCasePtr SetTime(float seconds);
    TweenCasePtr SetUnscaledMode(bool unscaled);
    // Chooses the phase list; only before the case is started (a listed case stays put).
    TweenCasePtr SetType(TweenType type);
    TweenCasePtr OnComplete(TweenCallbacks::Callback callback);
    TweenCasePtr Pause();
    TweenCasePtr Resume();
    // Jumps to the end: the next step of its list applies the end value and the callbacks.
    TweenCasePtr Complete();
    // Queues the case for removal; its callbacks are not called. A second Kill does nothing.
    TweenCasePtr Kill();
    float Interpolate(float p) const { return easeFunction(p); }
    // The progress, also while the case is stepped from the engine's lanes.
    float Progress() const;
    // Interpolate without the call through easeFunction when it is the curve SetEasing chose.
    [[gnu::always_inline]] float Eased(float p) const {
        const auto type = static_cast<Ease::Type>(easeType_);
        return easeFunction == Ease::GetFunction(type) ? Ease::Evaluate(type, p) : easeFunction(p);
    }

    // The engine the case runs on (set when it is created through one).
    TweenEngine* Engine() const { return engine_; }
    void SetEngine(TweenEngine* engine) { engine_ = engine; }

    // ---- virtual slots, in order ---------------------------------------------------------
    // Enters the case into the list of its tweenType. A case runs once: starting a listed,
    // killed or finished case does nothing.
    virtual TweenCasePtr StartTween();
    // Is the target still alive? A case that fails is killed without callbacks.
    virtual bool Validate() = 0;
    // Applies the value for the current progress.
    virtual void Invoke() = 0;
    // Applies the exact end value.
    virtual void DefaultComplete() = 0;

    // ---- ownership (TweenPtr) ------------------------------------------------------------
    void AddRef() { ++refCount_; }
    void Release() {
        if (--refCount_ == 0) delete this;
    }
    int RefCount() const { return refCount_; }

    // Cases come from per-size free lists of cache-line aligned blocks, so starting tweens in
    // play reuses memory and a step reads each case in as few lines as possible.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

protected:
    TweenCase() = default;
    // Called when the engine drops the case from its list: derived kinds let go of their
    // callbacks here, which breaks cycles of callbacks that hold their own case.
    virtual void OnRemoved() {}

private:
    friend class TweenEngine;
    TweenCasePtr Self() { return TweenCasePtr(this); }
};

}  // namespace Vantor
