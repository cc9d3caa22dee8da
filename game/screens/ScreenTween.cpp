/*
 * Animates one property of the object the component sits on. Play or Restart captures the start
 * and end values and asks for updates; Update then adds up time, turns it into a number of runs,
 * and passes a 0 to 1 progress through the easing curve to the element. The flags started_,
 * playing_ and complete_ decide whether a call captures, resumes or does nothing.
 */
#include "game/screens/ScreenTween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

using engine::Vec2;
using engine::Vec3;

// Each call adds another component, even for a property already tweened. Keep the returned handle
// and use Restart to run it again, or two playing tweens will write the same value.
ScreenTween* ScreenTween::Scale(engine::GameObject* target, const Vec3& to, float seconds) {
    auto* tween = target->AddComponent<ScreenTween>();
    tween->property_ = Property::Scale;
    return tween->SetTo(to)->SetDuration(seconds);
}

ScreenTween* ScreenTween::Move(engine::GameObject* target, const Vec2& to, float seconds) {
    auto* tween = target->AddComponent<ScreenTween>();
    tween->property_ = Property::AnchoredPosition;
    return tween->SetTo({to.x, to.y, 0})->SetDuration(seconds);
}

// The target is read only by Capture, so a change after the first Play waits for the next Restart.
ScreenTween* ScreenTween::SetTo(const Vec3& to) {
    to_ = to;
    return this;
}
ScreenTween* ScreenTween::SetDuration(float seconds) {
    duration_ = seconds;
    return this;
}
ScreenTween* ScreenTween::SetDelay(float seconds) {
    delay_ = seconds;
    return this;
}
ScreenTween* ScreenTween::SetEase(Vantor::Ease::Type type) {
    ease_ = type;
    return this;
}
ScreenTween* ScreenTween::SetLoops(int loops, bool yoyo) {
    loops_ = loops;
    yoyo_ = yoyo;
    return this;
}
ScreenTween* ScreenTween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return this;
}
ScreenTween* ScreenTween::SetRelative(bool relative) {
    relative_ = relative;
    return this;
}
ScreenTween* ScreenTween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return this;
}

// After the tween has completed, Play does nothing; only Restart clears complete_.
void ScreenTween::Play() {
    if (!started_) Capture();
    if (complete_) return;
    playing_ = true;
    SetWantsUpdate(true);
}

void ScreenTween::Pause() {
    playing_ = false;
}

// For an absolute target, an element already resting there starts and ends at the same value and
// shows no motion, so put it back first.
void ScreenTween::Restart() {
    Capture();
    playing_ = true;
    SetWantsUpdate(true);
}

void ScreenTween::Capture() {
    started_ = true;
    complete_ = false;
    elapsed_ = 0;
    from_ = Read();
    end_ = relative_ ? from_ + to_ : to_;
}

Vec3 ScreenTween::Read() const {
    if (property_ == Property::Scale) return GetTransform()->LocalScale();
    if (auto* rect = engine::ui::RectTransform::Of(GetGameObject())) {
        const Vec2 p = rect->AnchoredPosition();
        return {p.x, p.y, 0};
    }
    // Without a RectTransform a move reads zero and Write does nothing, yet the time still runs
    // and the callback still fires.
    return Vec3(0);
}

void ScreenTween::Write(const Vec3& value) {
    if (property_ == Property::Scale) {
        GetTransform()->SetLocalScale(value);
    } else if (auto* rect = engine::ui::RectTransform::Of(GetGameObject())) {
        rect->SetAnchoredPosition({value.x, value.y});
    }
}

void ScreenTween::Apply(float progress) {
    const float k = Vantor::Ease::Interpolate(progress, ease_);
    Vec3 value = from_ + (end_ - from_) * k;
    // A position keeps its depth; only x and y are tweened.
    if (property_ == Property::AnchoredPosition) value.z = 0;
    Write(value);
}

void ScreenTween::Update() {
    // Paused or done: out of the Update walk until Play or Restart (most tweens of the pages
    // wait there for their next entrance).
    if (!playing_) {
        SetWantsUpdate(false);
        return;
    }
    elapsed_ += unscaled_ ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    const float t = elapsed_ - delay_;
    // Nothing is written during the delay, but the start value was captured before it, so changes
    // made meanwhile are overwritten by the first step.
    if (t < 0) return;
    // A zero duration must not divide. With a finite count, runs equals loops_ and the tween
    // finishes in this step.
    const float runs = duration_ > 0 ? t / duration_ : static_cast<float>(loops_ < 0 ? 1 : loops_);
    if (loops_ >= 0 && runs >= static_cast<float>(loops_)) {
        // The last run ends where it was heading: at the start for an even yoyo count.
        Apply(yoyo_ && loops_ % 2 == 0 ? 0.0f : 1.0f);
        playing_ = false;
        complete_ = true;
        // The flags are settled before the call, so a callback may use Restart and keep the tween
        // going.
        if (onComplete_) {
            auto callback = onComplete_;  // the callback may set a new one
            callback();
        }
        return;
    }
    const float whole = std::floor(runs);
    const float part = runs - whole;
    // With a duration of 0.5 and 0.7 seconds past the delay, runs is 1.4: whole is 1 and part 0.4,
    // so a yoyo tween applies 0.6 on its way back.
    const bool back = yoyo_ && static_cast<long long>(whole) % 2 == 1;
    Apply(back ? 1.0f - part : part);
}
