/*
 * Owns three lists of running tween cases and advances each from its own frame-loop hook. Cases
 * enter through AddTween, which takes a share and a slot; Step advances them, runs completion
 * callbacks and then empties the kill queue. Float cases that write straight to a float may move,
 * after an ordinary step, into dense lanes grouped by curve, where the live progress is the lane's
 * and not the case's. Removal leaves a hole that Reorganise closes before the next add or step,
 * and a drop asked for during a step waits in dropLater_ until the outermost step ends.
 */
#include "kit/tween/TweenEngine.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kit/tween/TweenCaseDefault.h"
#include "kit/tween/TweenCaseFloat.h"
#include "kit/tween/TweenCaseNextFrame.h"

namespace Vantor {
namespace {

const char* ListLabel(TweenType type) {
    switch (type) {
        case TweenType::Frame:
            return "update";
        case TweenType::PhysicsStep:
            return "fixed";
        case TweenType::LateFrame:
            return "late";
    }
    return "update";
}

}  // namespace

TweenEngine::~TweenEngine() {
    // The hooks capture this, so they are taken out before the cases go. With no owner Detach
    // returns at once.
    Detach(owner_);
    Clear();
}

// ---- set-up and frame-loop hooks ------------------------------------------------------------

void TweenEngine::Init(int updateCapacity, int physicsCapacity, int lateCapacity, bool systemLogs) {
    if (!UNPARK_ASSERT(stepping_ == 0,
                       "[Tween]: Init during a tween step (from a tween callback); defer it with a "
                       "frame task")) {
        return;
    }
    Clear();
    // The position here is the list index, so the order must match the TweenType values.
    const int capacities[TWEEN_TYPE_COUNT] = {updateCapacity, physicsCapacity, lateCapacity};
    for (int i = 0; i < TWEEN_TYPE_COUNT; ++i) {
        PhaseList& list = lists_[i];
        // A negative capacity becomes 0; the first AddTween then finds no free slot and calls
        // Grow.
        const auto capacity = static_cast<size_t>(std::max(0, capacities[i]));
        list = PhaseList{};
        list.tweens.assign(capacity, nullptr);
        list.laned.assign(capacity, 0);
        list.lanes.reserve(capacity);
        list.laneCases.reserve(capacity);
        list.killingTweens.reserve(capacity);
    }
    dropLater_.reserve(16);
    systemLogs_ = systemLogs;
}

void TweenEngine::Reset() {
    if (!UNPARK_ASSERT(stepping_ == 0,
                       "[Tween]: Reset during a tween step (from a tween callback); use RemoveAll, "
                       "which kills every case at the step's end, or defer the Reset with a frame "
                       "task")) {
        return;
    }
    Clear();
    // Clear empties the lists but leaves the hole bookkeeping and the counter, which would
    // otherwise describe slots that no longer hold cases.
    for (PhaseList& list : lists_) {
        list.requiresReorganisation = false;
        list.reorganiseFromIndex = -1;
        list.maxActiveLookup = -1;
        list.frameCounter = 0;
    }
}

void TweenEngine::Clear() {
    for (PhaseList& list : lists_) {
        for (std::size_t k = 0; k < list.lanes.size(); ++k) {
            // While a case is in a lane its own state is stale, so the progress is copied back for
            // whoever still holds the case.
            list.laneCases[k]->state = list.lanes[k].state;
            list.laneCases[k]->lane_ = -1;
        }
        list.lanes.clear();
        list.laneCases.clear();
        std::fill(std::begin(list.laneBegin), std::end(list.laneBegin), 0);
        std::fill(list.laned.begin(), list.laned.end(), 0);
        for (TweenCase*& tween : list.tweens) {
            if (!tween) continue;
            // The slot is emptied and the id reset before the drop, so code run by the drop
            // already finds the case out of the list.
            TweenCase* dropped = std::exchange(tween, nullptr);
            dropped->activeId = -1;
            dropped->isActive = false;
            DropFromList(dropped);
        }
        list.count = 0;
        list.hasActive = false;
        // Each queue entry carries its own share, taken in MarkForKilling, apart from the slot's
        // share released above.
        for (TweenCase* tween : list.killingTweens) tween->Release();
        list.killingTweens.clear();
    }
    for (TweenCase* tween : dropLater_) tween->Release();
    dropLater_.clear();
    collection_.reset();
}

bool TweenEngine::Attach(engine::FrameLoop& loop, const void* owner) {
    // The first owner keeps the engine; a second one gets false and changes no hooks.
    if (owner_) return false;
    owner_ = owner;
    loop_ = &loop;
    hooks_[static_cast<int>(TweenType::PhysicsStep)] =
        loop.AddHook(engine::FramePhase::FixedStep, [this] { Step(TweenType::PhysicsStep); });
    hooks_[static_cast<int>(TweenType::Frame)] =
        loop.AddHook(engine::FramePhase::Frame, [this] { Step(TweenType::Frame); });
    hooks_[static_cast<int>(TweenType::LateFrame)] =
        loop.AddHook(engine::FramePhase::LateFrame, [this] { Step(TweenType::LateFrame); });
    return true;
}

void TweenEngine::Detach(const void* owner) {
    // Only the attached owner can unhook, so destroying another driver of the same instance leaves
    // the stepping alone.
    if (!owner_ || owner != owner_) return;
    // A loop that is no longer current may already be gone; only the live one is unhooked.
    if (loop_ && loop_ == engine::FrameLoop::Current()) {
        for (int id : hooks_) loop_->RemoveHook(id);
    }
    owner_ = nullptr;
    loop_ = nullptr;
}

// ---- cases in and out -----------------------------------------------------------------------

void TweenEngine::Grow(PhaseList& list, TweenType type) {
    const size_t size = list.tweens.size() + GROWTH;
    list.tweens.resize(size, nullptr);
    list.laned.resize(size, 0);
    // Lanes never outnumber the listed cases, so reserving them to the slot count keeps Lane from
    // reallocating in the middle of a step.
    list.lanes.reserve(size);
    list.laneCases.reserve(size);
    list.killingTweens.reserve(size);
    engine::Log::Warning(
        "[Tween]: The amount of the tweens ({}) was adjusted. Current size - {}. "
        "Change the default amount to prevent performance leak!",
        ListLabel(type), size);
}

void TweenEngine::AddTween(TweenCase* tween, TweenType type) {
    if (!tween || tween->activeId >= 0) return;
    PhaseList& list = List(type);
    if (static_cast<int>(list.tweens.size()) <= list.count) Grow(list, type);
    // Holes must be closed first: count is used as the next free index, which holds only when the
    // cases fill slots 0 to count - 1.
    if (list.requiresReorganisation) Reorganise(list);

    tween->tweenType = type;
    tween->isActive = true;
    tween->activeId = list.count;
    list.maxActiveLookup = list.count;
    list.tweens[list.count] = tween;
    tween->AddRef();
    ++list.count;
    list.hasActive = true;

    // While a collection is open, every case added to any of the three lists is gathered too.
    if (collection_) collection_->AddTween(tween);
}

void TweenEngine::MarkForKilling(TweenCase* tween) {
    if (!tween || tween->activeId < 0) return;
    PhaseList& list = List(tween->tweenType);
    if (tween->activeId >= static_cast<int>(list.tweens.size()) ||
        list.tweens[tween->activeId] != tween)
        return;
    // The queue holds a share, so a case taken out early by hand is still there to skip.
    tween->AddRef();
    list.killingTweens.push_back(tween);
}

void TweenEngine::RemoveActiveTween(TweenCase* tween) {
    if (!tween) return;
    PhaseList& list = List(tween->tweenType);
    const int id = tween->activeId;
    if (id < 0 || id >= static_cast<int>(list.tweens.size()) || list.tweens[id] != tween) return;
    // Must run while activeId is still set, since Unlane uses it to clear the laned flag.
    if (tween->lane_ >= 0) Unlane(tween);

    tween->activeId = -1;
    list.requiresReorganisation = true;
    // Keeps the lowest hole, where the next Reorganise starts: removing slots 5, 2 and 7 leaves 2.
    if (list.reorganiseFromIndex == -1 || list.reorganiseFromIndex > id)
        list.reorganiseFromIndex = id;
    list.tweens[id] = nullptr;
    --list.count;
    list.hasActive = list.count > 0;

    // Dropping at once would let OnRemoved replace a float case's callback while that callback is
    // running.
    if (stepping_ > 0) {
        // A callback removed a case while a step may still be touching it.
        dropLater_.push_back(tween);
    } else {
        DropFromList(tween);
    }
}

void TweenEngine::DropFromList(TweenCase* tween) {
    tween->onCompleteCallback.clear();
    tween->OnRemoved();
    // Gives up the list's share, which may be the last one, so the case must not be touched after
    // this.
    tween->Release();
}

// Closes the holes and lowers maxActiveLookup to the last used slot. With A, hole, C, hole, E the
// first hole is 1 and the last slot 4: C moves to 1, E to 2, and maxActiveLookup becomes 2.
void TweenEngine::Reorganise(PhaseList& list) {
    if (list.count == 0) {
        list.reorganiseFromIndex = -1;
        list.maxActiveLookup = -1;
    } else if (list.reorganiseFromIndex != list.maxActiveLookup) {
        // Slide every case after the first hole down over the holes, keeping their order.
        int write = list.reorganiseFromIndex;
        for (int read = list.reorganiseFromIndex + 1; read <= list.maxActiveLookup; ++read) {
            TweenCase* tween = list.tweens[read];
            if (!tween) continue;
            list.tweens[write] = tween;
            list.laned[write] = list.laned[read];
            tween->activeId = write;
            list.tweens[read] = nullptr;
            if (write != read) list.laned[read] = 0;
            ++write;
        }
        list.maxActiveLookup = write - 1;
    } else {
        // The only hole is the last used slot, so nothing needs to move.
        list.maxActiveLookup = list.reorganiseFromIndex - 1;
    }
    list.reorganiseFromIndex = -1;
    list.requiresReorganisation = false;
}

// ---- dense float lanes ---------------------------------------------------------------------

void TweenEngine::Lane(PhaseList& list, TweenCase* tween) {
    const int curve = tween->easeType_;
    if (!tween->isActive || tween->isPaused || tween->isKilling || tween->isCompleted ||
        tween->delay <= 0 || tween->activeId < 0 ||
        tween->easeFunction != Ease::GetFunction(static_cast<Ease::Type>(curve)))
        return;
    auto* f = static_cast<TweenCaseFloat*>(tween);
    // Open a slot at the end of the curve's group: each later group hands its first lane to
    // the slot after its end.
    list.lanes.emplace_back();
    list.laneCases.emplace_back(nullptr);
    int hole = static_cast<int>(list.lanes.size()) - 1;
    // With groups a | b c | d, adding n to the first moves d to slot 4 and b to slot 3, giving a n
    // | c b | d. Order inside a group is not kept, but at most one lane per later group moves.
    for (int g = Ease::TYPE_COUNT - 1; g > curve; --g) {
        const int first = list.laneBegin[g];
        if (first < hole) {
            list.lanes[hole] = list.lanes[first];
            list.laneCases[hole] = list.laneCases[first];
            list.laneCases[hole]->lane_ = hole;
        }
        hole = first;
        ++list.laneBegin[g];
    }
    ++list.laneBegin[Ease::TYPE_COUNT];
    list.lanes[hole] = FloatLane{tween->state, tween->invDelay_, f->floatStart_,
                                 f->floatResult_ - f->floatStart_, f->floatTarget_,
                                 tween->isUnscaled};
    list.laneCases[hole] = tween;
    tween->lane_ = hole;
    list.laned[tween->activeId] = 1;
}

// Finds the group from the slot alone. With group starts 0, 1, 3 and end 4, slot 2 is in group 1;
// empty groups are passed over because their end is not above the slot.
int TweenEngine::LaneGroup(const PhaseList& list, int slot) {
    int g = 0;
    while (list.laneBegin[g + 1] <= slot) ++g;
    return g;
}

void TweenEngine::Unlane(TweenCase* tween) {
    const int k = tween->lane_;
    if (k < 0) return;
    PhaseList& list = List(tween->tweenType);
    // Hands the progress back to the case, so the ordinary step goes on from where the lane
    // stopped.
    tween->state = list.lanes[k].state;
    tween->lane_ = -1;
    if (tween->activeId >= 0) list.laned[tween->activeId] = 0;
    // The group's last lane fills the slot; each later group then hands its last lane to the
    // slot the group before it freed.
    const int curve = LaneGroup(list, k);
    int hole = k;
    // With a | b c | d, removing a moves c to slot 0 and d to slot 2, giving an empty first group,
    // then c b | d. The freed slot ends up last, where pop_back removes it.
    for (int g = curve; g < Ease::TYPE_COUNT; ++g) {
        const int last = list.laneBegin[g + 1] - 1;
        if (last > hole) {
            list.lanes[hole] = list.lanes[last];
            list.laneCases[hole] = list.laneCases[last];
            list.laneCases[hole]->lane_ = hole;
        }
        if (last >= list.laneBegin[g]) hole = last;  // an empty group leaves the hole in place
        --list.laneBegin[g + 1];
    }
    list.lanes.pop_back();
    list.laneCases.pop_back();
}

// The case must be in a lane, as lane_ is used as an index without a test.
float TweenEngine::LaneProgress(const TweenCase* tween) const {
    return List(tween->tweenType).lanes[tween->lane_].state;
}

// Steps the lanes of one curve. The curve is a template argument, so it is a constant inside the
// loop and not looked up for each lane.
template <int Curve>
void TweenEngine::StepLaneGroup(PhaseList& list, float scaledDelta, float unscaledDelta,
                                bool scaledStopped) {
    // The same arithmetic as the ordinary step, so a value is the same whichever way it came.
    // The group's end is read afresh: a lane handed back shortens it.
    for (int k = list.laneBegin[Curve]; k < list.laneBegin[Curve + 1];) {
        FloatLane& lane = list.lanes[k];
        if (scaledStopped && !lane.unscaled) {
            ++k;
            continue;
        }
        const float delta = lane.unscaled ? unscaledDelta : scaledDelta;
        float state = lane.state + delta * lane.invDelay;
        // The new state is not stored here. From 0.95 with a step of 0.1, Unlane returns 0.95 and
        // the ordinary step adds the 0.1 itself, so the time is counted once.
        if (state >= 1.0f) [[unlikely]] {
            // The ordinary step completes it (end value, callbacks, kill) this very step; a lane
            // not stepped yet moves into this slot.
            Unlane(list.laneCases[k]);
            continue;
        }
        if (state < 0.0f) state = 0.0f;
        lane.state = state;
        *lane.target = lane.start + lane.span * Ease::Evaluate(static_cast<Ease::Type>(Curve), state);
        ++k;
    }
}

void TweenEngine::StepLanes(PhaseList& list, float scaledDelta, float unscaledDelta,
                            bool scaledStopped) {
    // Expands to one StepLaneGroup call per curve, from 0 to TYPE_COUNT - 1.
    [&]<int... Curves>(std::integer_sequence<int, Curves...>) {
        (StepLaneGroup<Curves>(list, scaledDelta, unscaledDelta, scaledStopped), ...);
    }(std::make_integer_sequence<int, Ease::TYPE_COUNT>{});
}

// ---- timers ---------------------------------------------------------------------------------

TweenCasePtr TweenEngine::DelayedCall(float delay, TweenCallbacks::Callback callback, bool unscaled,
                                      TweenType type) {
    TweenPtr<TweenCaseDefault> tween = Create<TweenCaseDefault>();
    tween->OnComplete(std::move(callback));
    tween->SetTime(delay);
    tween->SetUnscaledMode(unscaled);
    tween->SetType(type);
    return tween->StartTween();
}

TweenCasePtr TweenEngine::DoFloat(float start, float result, float seconds,
                                  std::function<void(float)> callback, bool unscaled,
                                  TweenType type) {
    return StartCase<TweenCaseFloat>(seconds, unscaled, type, start, result, std::move(callback));
}

TweenCasePtr TweenEngine::DoFloat(float start, float result, float seconds, float* target,
                                  bool unscaled, TweenType type) {
    return StartCase<TweenCaseFloat>(seconds, unscaled, type, start, result, target);
}

TweenCasePtr TweenEngine::NextFrame(TweenCallbacks::Callback callback, int framesOffset, bool unscaled,
                                    TweenType type) {
    TweenPtr<TweenCaseNextFrame> tween = Create<TweenCaseNextFrame>(framesOffset);
    tween->OnComplete(std::move(callback));
    // A scaled case is skipped while the time scale is 0, though the frame counter runs on, so its
    // callback then waits until time moves again.
    tween->SetUnscaledMode(unscaled);
    // Must come before StartTween, which reads the frame counter of the list named by the type.
    tween->SetType(type);
    return tween->StartTween();
}

// ---- list-wide operations -------------------------------------------------------------------

void TweenEngine::Pause(TweenType type) {
    for (TweenCase* tween : List(type).tweens) {
        if (tween) tween->Pause();
    }
}

void TweenEngine::Resume(TweenType type) {
    for (TweenCase* tween : List(type).tweens) {
        if (tween) tween->Resume();
    }
}

void TweenEngine::Remove(TweenType type) {
    PhaseList& list = List(type);
    // Kill only queues, so the slots stay put while we walk them.
    for (size_t i = 0; i < list.tweens.size(); ++i) {
        if (TweenCase* tween = list.tweens[i]) tween->Kill();
    }
}

void TweenEngine::PauseAll() {
    for (int i = 0; i < TWEEN_TYPE_COUNT; ++i) Pause(static_cast<TweenType>(i));
}

void TweenEngine::ResumeAll() {
    for (int i = 0; i < TWEEN_TYPE_COUNT; ++i) Resume(static_cast<TweenType>(i));
}

void TweenEngine::RemoveAll() {
    for (int i = 0; i < TWEEN_TYPE_COUNT; ++i) Remove(static_cast<TweenType>(i));
}

std::shared_ptr<TweenCaseCollection> TweenEngine::BeginTweenCaseCollection() {
    // Only one collection gathers at a time: a second Begin replaces the first, whose holder keeps
    // the cases gathered so far.
    collection_ = std::make_shared<TweenCaseCollection>();
    return collection_;
}

void TweenEngine::EndTweenCaseCollection() {
    collection_.reset();
}

// ---- stepping -------------------------------------------------------------------------------

void TweenEngine::Step(TweenType type) {
    PhaseList& list = List(type);
    // Advances even when the list is empty, so NextFrame targets count steps of the list and not
    // steps that had work.
    ++list.frameCounter;
    if (!list.hasActive) return;
    // The loop below stops at count, so a hole would hide the last case: with cases in slots 0, 2
    // and 3, count is 3 and slot 3 would be missed.
    if (list.requiresReorganisation) Reorganise(list);

    const float scaledDelta = engine::Time::DeltaTime();
    const float unscaledDelta = engine::Time::UnscaledDeltaTime();
    const bool scaledStopped = engine::Time::TimeScale() == 0.0f;

    if (!list.lanes.empty()) StepLanes(list, scaledDelta, unscaledDelta, scaledStopped);

    // A depth and not a flag, so a step run inside another one does not release cases the outer
    // one may still use.
    ++stepping_;
    // Cases started by callbacks land at the end and are stepped in this pass; the array
    // may grow meanwhile, so it is indexed afresh each time.
    // With every case in a lane no callback runs, so none can start a case: nothing is left.
    const bool ordinary = static_cast<int>(list.lanes.size()) < list.count;
    for (int i = 0; ordinary && i < list.count; ++i) {
        if (list.laned[i]) continue;
        TweenCase* tween = list.tweens[i];
        if (!tween) continue;
        if (tween->checksTarget && !tween->Validate()) {
            tween->Kill();
            continue;
        }
        if (!tween->isActive || tween->isPaused) continue;

        float delta;
        if (tween->isUnscaled) {
            delta = unscaledDelta;
        } else {
            if (scaledStopped) continue;
            delta = scaledDelta;
        }

        // A zero (or negative) duration finishes at once instead of dividing by zero.
        if (tween->delay != tween->invDelayOf_) {
            tween->invDelayOf_ = tween->delay;
            tween->invDelay_ = tween->delay > 0 ? 1.0f / tween->delay : 0.0f;
        }
        // With a duration of 2 and a delta of 0.5, state grows by 0.25 each step and completes on
        // the fourth.
        tween->state = tween->delay > 0
                           ? std::clamp(tween->state + delta * tween->invDelay_, 0.0f, 1.0f)
                           : 1.0f;
        if (tween->state >= 1.0f) tween->isCompleted = true;

        // Float cases are applied here (no virtual call, the curve by a switch); the rest
        // through their slots.
        switch (tween->stepKind) {
            case TweenCase::StepKind::FloatToTarget: {
                auto* f = static_cast<TweenCaseFloat*>(tween);
                *f->floatTarget_ = f->Value();
                // The exact result is written last because rounding can miss it: from 100000000 to
                // 1 the float difference rounds to -100000000, and the sum would end at 0.
                if (tween->isCompleted) {
                    *f->floatTarget_ = f->floatResult_;
                } else {
                    Lane(list, tween);
                }
                break;
            }
            case TweenCase::StepKind::FloatCallback: {
                auto* f = static_cast<TweenCaseFloat*>(tween);
                f->callback_(f->Value());
                // On the completing step the callback therefore runs twice, the second time with
                // the exact result.
                if (tween->isCompleted) f->callback_(f->floatResult_);
                break;
            }
            case TweenCase::StepKind::Virtual:
                tween->Invoke();
                if (tween->isCompleted) tween->DefaultComplete();
                break;
        }
        if (tween->isCompleted) {
            if (!tween->onCompleteCallback.empty()) {
                // Taken out first: a callback that adds callbacks to this case cannot move the
                // one being called.
                TweenCallbacks callbacks = tween->onCompleteCallback.Take();
                for (std::size_t k = 0; k < callbacks.size(); ++k) callbacks[k]();
            }
            // Kill only queues the case, so its slot stays filled until the loop after this pass.
            tween->Kill();
        }
    }
    --stepping_;

    // Last queued first; popping also copes with a kill queued while cases are dropped.
    while (!list.killingTweens.empty()) {
        TweenCase* tween = list.killingTweens.back();
        list.killingTweens.pop_back();
        // Does nothing for a case already taken out; the Release below then returns just the
        // queue's share.
        RemoveActiveTween(tween);
        tween->Release();
    }

    if (stepping_ == 0 && !dropLater_.empty()) {
        for (TweenCase* tween : dropLater_) DropFromList(tween);
        dropLater_.clear();
    }
}

}  // namespace Vantor
