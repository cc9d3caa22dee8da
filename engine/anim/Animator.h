// Animator: runs an AnimatorController's state machine on its object. Named triggers
// (set until a transition consumes them or they are reset), Play(state), the current state
// and its normalised time, a speed, scaled or unscaled stepping in Update, animation events
// (by handler name or callback) and state-exit notifications to listeners. Deactivating the
// object or disabling the animator puts it back to the default state with no triggers set,
// unless KeepStateOnDisable is on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    using ListenerId = int;
    using StateListener = std::function<void(const AnimatorStateInfo&)>;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Name to the id used for triggers and states (stable across runs).
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Triggers stay set until a transition uses them. Names no transition listens to are
    // ignored with a warning.
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool IsTriggerSet(std::string_view name) const;

    // Enters a state at once (reporting the exit of the state left, even if it is the same).
    void Play(std::string_view state, float normalizedTime = 0);
    // "" before the first step and without a controller.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Elapsed share of the current state: 1 at its end; it keeps growing after (a loop's
    // integer part counts its cycles).
    float NormalizedTime() const { return time_; }
    AnimatorStateInfo CurrentStateInfo() const;

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    UpdateMode GetUpdateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }
    bool KeepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Animation events name a handler; components bind theirs here.
    void SetEventHandler(std::string name, std::function<void()> handler);
    void RemoveEventHandler(std::string_view name);
    // Called whenever a state is left, after the state's own exit behaviours. Every listener
    // hears the exit even if an earlier one plays another state meanwhile.
    ListenerId AddStateExitListener(StateListener listener);
    void RemoveStateExitListener(ListenerId id);

    // Advances the machine by dt seconds (Update does this with the frame's time).
    void Step(float dt);

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Enter(int state, float normalizedTime);
    void Leave();
    void Pose();
    bool FireEvents(float from, float to);
    bool CallEvent(const AnimationEvent& e);
    bool TakeTrigger();
    // A step would change nothing until a trigger, a Play or a controller comes.
    bool AtRest() const;

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = AnimatorController::kNone;
    float time_ = 0;
    float speed_ = 1;
    UpdateMode updateMode_ = UpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool resetOnEnable_ = false;
    int leaving_ = 0;  // inside exit notifications
    unsigned serial_ =
        0;  // bumped on every state change, so callbacks that change state stop a step
    std::vector<int> triggers_;
    struct Handler {
        std::string name;
        std::function<void()> fn;
    };
    std::vector<Handler> handlers_;
    struct Listener {
        ListenerId id;
        StateListener fn;
    };
    std::vector<Listener> exitListeners_;
    ListenerId nextListener_ = 1;
};

}  // namespace engine
