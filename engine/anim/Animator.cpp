#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    // The same set-up as a controller given later: compiled and room for triggers now.
    SetController(std::move(controller));
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Compiled now, while the object is made, rather than on the first trigger mid-level.
    if (controller_) controller_->Links();
    state_ = AnimatorController::kNone;
    time_ = 0;
    triggers_.clear();
    triggers_.reserve(4);  // set mid-level (a sway, a pole going up): no growth then
    ++serial_;
    SetWantsUpdate(true);
}

// ---- triggers and states -----------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
    if (!controller_) return;
    const int hash = StringToHash(name);
    if (!controller_->HasTrigger(hash)) {
        Log::Warning("Animator '{}': no transition uses the trigger '{}'", Name(), name);
        return;
    }
    SetTrigger(hash);
}

void Animator::SetTrigger(int hash) {
    if (!controller_ || !controller_->HasTrigger(hash)) return;
    if (std::find(triggers_.begin(), triggers_.end(), hash) == triggers_.end())
        triggers_.push_back(hash);
    SetWantsUpdate(true);
}

void Animator::ResetTrigger(int hash) {
    std::erase(triggers_, hash);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), StringToHash(name)) != triggers_.end();
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) {
        Log::Warning("Animator '{}': Play('{}') without a controller", Name(), state);
        return;
    }
    const int index = controller_->FindState(state);
    if (index == AnimatorController::kNone) {
        Log::Warning("Animator '{}': no state '{}' to play", Name(), state);
        return;
    }
    auto keep = controller_;
    const unsigned serial = serial_;
    Ref<Animator> alive(this);
    // From inside an exit notification the state is being left already.
    if (state_ != AnimatorController::kNone && leaving_ == 0) Leave();
    if (!alive || serial_ != serial) return;  // a listener moved it elsewhere
    Enter(index, normalizedTime);
    if (alive) SetWantsUpdate(true);
}

std::string_view Animator::CurrentStateName() const {
    if (!controller_ || state_ == AnimatorController::kNone) return {};
    return controller_->State(state_).name;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    AnimatorStateInfo info;
    if (!controller_ || state_ == AnimatorController::kNone) return info;
    const AnimatorState& s = controller_->State(state_);
    info.name = s.name;
    info.nameHash = controller_->StateHash(state_);
    info.length = s.speed != 0 ? s.length / std::fabs(s.speed) : s.length;
    info.normalizedTime = time_;
    info.loop = s.loop;
    return info;
}

// ---- listeners ---------------------------------------------------------------------------

void Animator::SetEventHandler(std::string name, std::function<void()> handler) {
    for (auto& h : handlers_) {
        if (h.name == name) {
            h.fn = std::move(handler);
            return;
        }
    }
    handlers_.push_back({std::move(name), std::move(handler)});
}

void Animator::RemoveEventHandler(std::string_view name) {
    for (auto& h : handlers_) {
        if (h.name == name) h.fn = nullptr;
    }
}

Animator::ListenerId Animator::AddStateExitListener(StateListener listener) {
    std::erase_if(exitListeners_, [](const Listener& l) { return !l.fn; });
    exitListeners_.push_back({nextListener_, std::move(listener)});
    return nextListener_++;
}

void Animator::RemoveStateExitListener(ListenerId id) {
    // Only cleared here: the list may be walking right now.
    for (auto& l : exitListeners_) {
        if (l.id == id) l.fn = nullptr;
    }
}

// ---- stepping ----------------------------------------------------------------------------

void Animator::Update() {
    Ref<Animator> alive(this);
    Step(updateMode_ == UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    // Most animators sit in a still state (a parked car's idle) where a step changes nothing:
    // they leave the Update walk until a trigger, a Play or a new controller.
    if (alive && AtRest()) SetWantsUpdate(false);
}

bool Animator::AtRest() const {
    if (!controller_ || controller_->StateCount() == 0) return true;
    if (state_ == AnimatorController::kNone || !triggers_.empty()) return false;
    // A state without length holds its time at 1 or past it, so no event is passed again; with
    // no pose to write and no state to go on to, a step is a no-op.
    const AnimatorState& st = controller_->State(state_);
    return st.length <= 0 && time_ >= 1 && !st.clip && st.next.empty();
}

void Animator::OnEnable() {
    if (!resetOnEnable_) return;
    resetOnEnable_ = false;
    state_ = AnimatorController::kNone;
    time_ = 0;
    triggers_.clear();
    ++serial_;
    SetWantsUpdate(true);
}

void Animator::OnDisable() {
    if (!keepStateOnDisable_) resetOnEnable_ = true;
}

void Animator::Step(float dt) {
    if (!controller_ || controller_->StateCount() == 0) return;
    auto keep = controller_;  // a callback may swap the controller
    Ref<Animator> alive(this);
    if (state_ == AnimatorController::kNone) {
        Enter(controller_->DefaultState(), 0);
        if (!alive || controller_ != keep) return;
    }
    TakeTrigger();
    if (!alive || controller_ != keep || state_ == AnimatorController::kNone) return;

    const unsigned serial = serial_;
    const AnimatorState& st = controller_->State(state_);
    const float before = time_;
    if (st.length <= 0) {
        time_ = std::max(time_, 1.0f);
    } else {
        time_ = std::max(0.0f, time_ + dt * speed_ * st.speed / st.length);
    }
    if (!FireEvents(before, time_)) return;
    Pose();
    if (!alive || serial_ != serial) return;
    if (!st.loop && time_ >= 1 && !st.next.empty()) {
        const int next = controller_->FindState(st.next);
        if (next == AnimatorController::kNone) {
            Log::Warning("Animator '{}': state '{}' ends in a missing state '{}'", Name(), st.name,
                         st.next);
            return;
        }
        Leave();
        if (!alive || serial_ != serial) return;
        Enter(next, 0);
    }
}

bool Animator::TakeTrigger() {
    if (triggers_.empty()) return false;
    for (const auto& link : controller_->Links()) {
        if (link.from == AnimatorController::kNone) {
            if (link.to == state_ && !link.canTransitionToSelf) continue;
        } else if (link.from != state_) {
            continue;
        }
        auto it = std::find(triggers_.begin(), triggers_.end(), link.trigger);
        if (it == triggers_.end()) continue;
        triggers_.erase(it);
        const unsigned serial = serial_;
        Ref<Animator> alive(this);
        Leave();
        if (!alive || serial_ != serial) return true;
        Enter(link.to, 0);
        return true;
    }
    return false;
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    time_ = normalizedTime;
    const unsigned serial = ++serial_;
    Ref<Animator> alive(this);
    const AnimatorState& st = controller_->State(state);
    const AnimatorStateInfo info = CurrentStateInfo();
    for (const auto& fn : st.onEnter) {
        fn(*this, info);
        if (!alive || serial_ != serial) return;
    }
    // Events at the very start fire on entry; later ones as time passes them.
    for (const auto& e : st.events) {
        if (e.time != normalizedTime) continue;
        if (!CallEvent(e)) return;
    }
    Pose();
}

void Animator::Leave() {
    // Everyone hears about the state left, even if one of them moves the machine on.
    Ref<Animator> alive(this);
    const AnimatorState& st = controller_->State(state_);
    const AnimatorStateInfo info = CurrentStateInfo();
    ++leaving_;
    for (size_t i = 0; i < st.onExit.size() && alive; ++i) st.onExit[i](*this, info);
    for (size_t i = 0; alive && i < exitListeners_.size(); ++i) {
        if (!exitListeners_[i].fn) continue;
        const StateListener fn = exitListeners_[i].fn;  // the listener may remove itself
        fn(info);
    }
    if (alive) --leaving_;
}

bool Animator::FireEvents(float from, float to) {
    if (!(to > from)) return true;
    const AnimatorState& st = controller_->State(state_);
    if (st.events.empty()) return true;
    if (!st.loop) {
        for (const auto& e : st.events) {
            if (e.time > from && e.time <= std::min(to, 1.0f)) {
                if (!CallEvent(e)) return false;
            }
        }
        return true;
    }
    // Loops: each cycle passed fires its events once (a cycle's start at its wrap).
    const int first = static_cast<int>(std::floor(from));
    const int last = std::min(static_cast<int>(std::floor(to)), first + 64);
    for (int cycle = first; cycle <= last; ++cycle) {
        for (const auto& e : st.events) {
            const float at = static_cast<float>(cycle) + e.time;
            if (at > from && at <= to) {
                if (!CallEvent(e)) return false;
            }
        }
    }
    return true;
}

bool Animator::CallEvent(const AnimationEvent& e) {
    const unsigned serial = serial_;
    Ref<Animator> alive(this);
    if (e.callback) {
        e.callback(*this);
        if (!alive || serial_ != serial) return false;
    }
    if (e.function.empty()) return true;
    for (const auto& h : handlers_) {
        if (h.name != e.function || !h.fn) continue;
        const std::function<void()> fn = h.fn;  // the handler may replace itself
        fn();
        return alive && serial_ == serial;
    }
    if (!e.callback)
        Log::Warning("Animator '{}': animation event '{}' has no handler", Name(), e.function);
    return true;
}

void Animator::Pose() {
    const AnimatorState& st = controller_->State(state_);
    if (!st.clip) return;
    const float t = st.loop ? time_ - std::floor(time_) : std::clamp(time_, 0.0f, 1.0f);
    st.clip(*this, t);
}

}  // namespace engine
