// TweenEngine: the tween engine behind both drivers (the game's Tween and the kit's
// TweenManager). Three pre-sized phase lists of cases - every frame, every physics step, after
// every frame - each stepped by one frame-loop hook; removals are batched to the end of a step
// and the holes are closed, in order, before the next case is added.
//
// Sections: set-up and frame-loop hooks - cases in and out - timers - list-wide operations -
// stepping - inspection.
// Steps do not allocate: the arrays and kill queues are sized at Init and only grow, by 50
// slots with a warning, when a list is full.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "kit/tween/TweenCase.h"
#include "kit/tween/TweenCaseCollection.h"
#include "kit/tween/TweenType.h"

namespace engine {
class FrameLoop;
}

namespace Vantor {

class TweenEngine {
public:
    static constexpr int GROWTH = 50;

    TweenEngine() = default;
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // ---- set-up and frame-loop hooks -----------------------------------------------------
    // Allocates the three arrays (per frame, physics step, after frame). Cases still listed
    // from before are dropped without callbacks.
    void Init(int updateCapacity, int physicsCapacity, int lateCapacity, bool systemLogs);
    bool SystemLogs() const { return systemLogs_; }
    // Drops every case without callbacks and restarts the step counters; capacities stay.
    void Reset();

    // Hooks the three lists into the loop: PhysicsStep in FramePhase::FixedStep, Frame in
    // FramePhase::Frame, LateFrame in FramePhase::LateFrame. Only one owner drives an engine at
    // a time; false when another owner already does.
    bool Attach(engine::FrameLoop& loop, const void* owner);
    // Unhooks when `owner` is the one driving the engine.
    void Detach(const void* owner);
    bool IsAttached() const { return owner_ != nullptr; }
    bool IsDrivenBy(const void* owner) const { return owner_ && owner_ == owner; }

    // ---- cases in and out ------------------------------------------------------------------
    // Makes a case bound to this engine, not started yet.
    template <typename T, typename... Args>
    TweenPtr<T> Create(Args&&... args);
    // Makes a case, sets its duration, unscaled flag and list, and starts it.
    template <typename T, typename... Args>
    TweenPtr<T> StartCase(float seconds, bool unscaled, TweenType type, Args&&... args);

    // Enters a case at the end of a list (StartTween calls this).
    void AddTween(TweenCase* tween, TweenType type);
    // Queues a case for removal at the end of the next step of its list (Kill calls this).
    void MarkForKilling(TweenCase* tween);
    // Takes a case out of its list now (the step calls this for the queued cases).
    void RemoveActiveTween(TweenCase* tween);
    // Hands a case stepped from the dense float lanes back to the ordinary step, its progress
    // written back (the case's operations call this before they change it).
    void Unlane(TweenCase* tween);
    // The progress of a case in a lane.
    float LaneProgress(const TweenCase* tween) const;

    // ---- timers ----------------------------------------------------------------------------
    TweenCasePtr DelayedCall(float delay, TweenCallbacks::Callback callback, bool unscaled = false,
                             TweenType type = TweenType::Frame);
    // Passes the eased value between start and result to the callback every step.
    TweenCasePtr DoFloat(float start, float result, float seconds,
                         std::function<void(float)> callback, bool unscaled = false,
                         TweenType type = TweenType::Frame);
    // Writes the eased value between start and result into *target every step (the float
    // must outlive the case, or the case be killed first).
    TweenCasePtr DoFloat(float start, float result, float seconds, float* target,
                         bool unscaled = false, TweenType type = TweenType::Frame);
    // Calls back on the step `framesOffset` steps of the list from now.
    TweenCasePtr NextFrame(TweenCallbacks::Callback callback, int framesOffset = 1,
                           bool unscaled = false, TweenType type = TweenType::Frame);

    // ---- list-wide operations --------------------------------------------------------------
    void Pause(TweenType type);
    void Resume(TweenType type);
    // Kills every case of one list.
    void Remove(TweenType type);
    void PauseAll();
    void ResumeAll();
    void RemoveAll();

    // Cases started between Begin and End are also gathered in the collection.
    std::shared_ptr<TweenCaseCollection> BeginTweenCaseCollection();
    void EndTweenCaseCollection();

    // ---- stepping --------------------------------------------------------------------------
    // One step of one list (the frame-loop hooks call this).
    void Step(TweenType type);

    // ---- inspection ------------------------------------------------------------------------
    int Count(TweenType type) const { return List(type).count; }
    int Capacity(TweenType type) const { return static_cast<int>(List(type).tweens.size()); }
    bool HasActive(TweenType type) const { return List(type).hasActive; }
    bool RequiresReorganisation(TweenType type) const { return List(type).requiresReorganisation; }
    int ReorganiseFromIndex(TweenType type) const { return List(type).reorganiseFromIndex; }
    int MaxActiveLookup(TweenType type) const { return List(type).maxActiveLookup; }
    // Running float cases stepped from the dense lanes of a list.
    int LanedCount(TweenType type) const { return static_cast<int>(List(type).lanes.size()); }
    int KillingCount(TweenType type) const {
        return static_cast<int>(List(type).killingTweens.size());
    }
    // Steps taken by the list since Init.
    std::int64_t FrameCounter(TweenType type) const { return List(type).frameCounter; }
    // The case in slot i, or nullptr for an empty slot.
    TweenCase* At(TweenType type, int index) const { return List(type).tweens[index]; }

private:
    // The hot state of one running float case that writes a plain target with a curve
    // SetEasing chose: after its first ordinary step such a case is stepped from here by a
    // tight loop, without reading the case. It goes back to the ordinary step for the step
    // that completes it and whenever an operation changes it.
    struct FloatLane {
        float state;
        float invDelay;
        float start;
        float span;  // result - start
        float* target;
        bool unscaled;
    };

    struct PhaseList {
        std::vector<TweenCase*> tweens;  // each listed case holds one share
        std::vector<unsigned char> laned;  // per slot of tweens: 1 while the case is in a lane
        // Dense and grouped by curve: the lanes of curve c are [laneBegin[c], laneBegin[c + 1]),
        // so each group is stepped by a loop with its curve fixed.
        std::vector<FloatLane> lanes;
        std::vector<TweenCase*> laneCases;  // the case of each lane
        int laneBegin[Ease::TYPE_COUNT + 1] = {};
        int count = 0;
        bool hasActive = false;
        bool requiresReorganisation = false;
        int reorganiseFromIndex = -1;
        int maxActiveLookup = -1;
        std::vector<TweenCase*> killingTweens;
        std::int64_t frameCounter = 0;
    };

    PhaseList& List(TweenType type) { return lists_[static_cast<int>(type)]; }
    const PhaseList& List(TweenType type) const { return lists_[static_cast<int>(type)]; }
    static void Reorganise(PhaseList& list);
    // Moves a float case that has just taken an ordinary step into a lane, when it may go.
    static void Lane(PhaseList& list, TweenCase* tween);
    // One step of a list's lanes; cases that would complete go back to the ordinary step.
    void StepLanes(PhaseList& list, float scaledDelta, float unscaledDelta, bool scaledStopped);
    template <int Curve>
    void StepLaneGroup(PhaseList& list, float scaledDelta, float unscaledDelta,
                       bool scaledStopped);
    // The curve group a lane slot belongs to.
    static int LaneGroup(const PhaseList& list, int slot);
    void Grow(PhaseList& list, TweenType type);
    void DropFromList(TweenCase* tween);
    void Clear();

    PhaseList lists_[TWEEN_TYPE_COUNT];
    bool systemLogs_ = false;
    int stepping_ = 0;                   // steps running now (callbacks may nest starts/kills)
    std::vector<TweenCase*> dropLater_;  // removed during a step, released after it
    std::shared_ptr<TweenCaseCollection> collection_;

    engine::FrameLoop* loop_ = nullptr;
    const void* owner_ = nullptr;
    int hooks_[TWEEN_TYPE_COUNT] = {0, 0, 0};
};

// ---- templates ----------------------------------------------------------------------------

template <typename T, typename... Args>
TweenPtr<T> TweenEngine::Create(Args&&... args) {
    TweenPtr<T> tween = MakeTween<T>(std::forward<Args>(args)...);
    tween->SetEngine(this);
    return tween;
}

template <typename T, typename... Args>
TweenPtr<T> TweenEngine::StartCase(float seconds, bool unscaled, TweenType type, Args&&... args) {
    TweenPtr<T> tween = Create<T>(std::forward<Args>(args)...);
    tween->SetTime(seconds);
    tween->SetUnscaledMode(unscaled);
    tween->SetType(type);
    tween->StartTween();
    return tween;
}

}  // namespace Vantor
