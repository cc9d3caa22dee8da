// AnimatorController: the shared template of an animator's state machine: named states
// with a length, an optional loop or automatic next state, a procedural clip (a function of
// normalised time that poses transforms or sets colours), animation events at normalised
// times and per-state exit/enter behaviours; and the trigger transitions between states,
// from one state or from any state. Built once in code by an object template and shared by
// every animator made from it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

// What a state-exit (or enter) notification carries.
struct AnimatorStateInfo {
    std::string_view name;  // the controller's storage: valid while the controller lives
    int nameHash = 0;
    float length = 0;          // seconds the state lasts at its own speed
    float normalizedTime = 0;  // where the state was when left (1 = its end)
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

struct AnimationEvent {
    float time = 0;        // normalised time within the state, 0..1
    std::string function;  // handler name looked up on the animator (SetEventHandler)
    std::function<void(Animator&)> callback;  // called as well, when set
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1; 0 ends at once
    float speed = 1;
    bool loop = false;
    std::string next;  // entered automatically when a non-looping state ends ("" = stay)
    // Poses the object at normalised time t (0..1; the fraction of the cycle for loops).
    std::function<void(Animator&, float t)> clip;
    std::vector<AnimationEvent> events;
    std::vector<std::function<void(Animator&, const AnimatorStateInfo&)>> onEnter;
    std::vector<std::function<void(Animator&, const AnimatorStateInfo&)>> onExit;
};

struct AnimatorTransition {
    std::string from;  // "" = from any state
    std::string trigger;
    std::string to;
    // Any-state transitions only: whether the trigger may restart the current state.
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    static constexpr int kNone = -1;

    // The first state added is the default state unless SetDefaultState names another. The
    // returned reference is valid until the next AddState.
    AnimatorState& AddState(AnimatorState state);
    void AddTransition(std::string from, std::string trigger, std::string to);
    void AddAnyStateTransition(std::string trigger, std::string to,
                               bool canTransitionToSelf = false);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    int StateCount() const { return static_cast<int>(states_.size()); }
    const AnimatorState& State(int index) const { return states_[index]; }
    int StateHash(int index) const { return hashes_[index]; }
    int FindState(std::string_view name) const;
    int DefaultState() const;
    // Whether some transition listens to this trigger.
    bool HasTrigger(int triggerHash) const;

    // Compiled transitions (state indices and trigger hashes), any-state ones first.
    struct Link {
        int from;  // kNone = any state
        int trigger;
        int to;
        bool canTransitionToSelf;
    };
    const std::vector<Link>& Links() const;

private:
    void Compile() const;

    std::vector<AnimatorState> states_;
    std::vector<int> hashes_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
    mutable std::vector<Link> links_;
    mutable bool compiled_ = false;
};

}  // namespace engine
