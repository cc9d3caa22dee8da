/*
 * Collects states and transitions by name and turns the transitions into links of state indices
 * and trigger hashes, which Animator searches when it takes a trigger. Adding a state or
 * transition only marks the links stale; the next Links() call rebuilds them, directly or through
 * HasTrigger. States may therefore be added after the transitions that name them.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace engine {

// The reference points into states_, so a later AddState may invalidate it. A duplicate name is
// logged but still stored, and FindState keeps returning the first.
AnimatorState& AnimatorController::AddState(AnimatorState state) {
    if (FindState(state.name) != kNone)
        Log::Error("AnimatorController: state '{}' added twice", state.name);
    // Pushed in step with states_, so one index serves both; the name must be hashed before state
    // is moved from.
    hashes_.push_back(Animator::StringToHash(state.name));
    // Events fire in time order within a step.
    std::stable_sort(
        state.events.begin(), state.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    states_.push_back(std::move(state));
    compiled_ = false;
    return states_.back();
}

void AnimatorController::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to), false});
    compiled_ = false;
}

void AnimatorController::AddAnyStateTransition(std::string trigger, std::string to,
                                               bool canTransitionToSelf) {
    transitions_.push_back({"", std::move(trigger), std::move(to), canTransitionToSelf});
    compiled_ = false;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return kNone;
}

// An unknown default name falls back to state 0; only an empty controller gives kNone.
int AnimatorController::DefaultState() const {
    if (states_.empty()) return kNone;
    if (defaultState_.empty()) return 0;
    const int found = FindState(defaultState_);
    return found == kNone ? 0 : found;
}

bool AnimatorController::HasTrigger(int triggerHash) const {
    for (const auto& l : Links()) {
        if (l.trigger == triggerHash) return true;
    }
    return false;
}

const std::vector<AnimatorController::Link>& AnimatorController::Links() const {
    if (!compiled_) Compile();
    return links_;
}

// TakeTrigger uses the first link that fits, so order decides: with A to B on "go" listed before
// any-state to C on "go", C still wins.
void AnimatorController::Compile() const {
    links_.clear();
    links_.reserve(transitions_.size());
    // Any-state transitions take precedence over the current state's own, as listed.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : transitions_) {
            const bool any = t.from.empty();
            if (any != (pass == 0)) continue;
            const int to = FindState(t.to);
            const int from = any ? kNone : FindState(t.from);
            // For an any-state transition kNone is a valid source, so only its target is checked.
            if (to == kNone || (!any && from == kNone)) {
                Log::Error(
                    "AnimatorController: transition '{}' -> '{}' on '{}' names a missing state",
                    t.from, t.to, t.trigger);
                continue;
            }
            links_.push_back({from, Animator::StringToHash(t.trigger), to, t.canTransitionToSelf});
        }
    }
    compiled_ = true;
}

}  // namespace engine
