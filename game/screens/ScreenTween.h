// ScreenTween: the value tween the pages animate with (pulses, button entrances, bubbles that
// grow and shrink, coins in flight). It moves the local scale or the anchored position of the
// element it sits on, from the value found when it starts to a target (or by an offset), after
// an optional delay, shaped by an easing curve, once or in yoyo loops, on game or real time.
// A tween is a reusable handle: made paused, Play() starts or resumes it, Pause() holds it,
// Restart() runs it again from the element's value at that moment. Being a component, it
// holds still while its object is inactive.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "kit/tween/Ease.h"

namespace engine {
class GameObject;
}

class ScreenTween : public engine::Component {
public:
    enum class Property { Scale, AnchoredPosition };
    static constexpr int INFINITE_LOOPS = -1;
    // The curve used unless one is chosen (quadratic ease-out, the tween library's default).
    static constexpr Vantor::Ease::Type DEFAULT_EASE = Vantor::Ease::Type::QuadOut;

    // A paused tween of the object's local scale to `to` over `seconds`.
    static ScreenTween* Scale(engine::GameObject* target, const engine::Vec3& to, float seconds);
    // A paused tween of the object's anchored position (its RectTransform) to `to`.
    static ScreenTween* Move(engine::GameObject* target, const engine::Vec2& to, float seconds);

    // Settings; each returns the tween so calls chain.
    ScreenTween* SetTo(const engine::Vec3& to);
    ScreenTween* SetDuration(float seconds);
    ScreenTween* SetDelay(float seconds);
    ScreenTween* SetEase(Vantor::Ease::Type type);
    // loops: how many runs (INFINITE_LOOPS: no end); yoyo: every second run goes back.
    ScreenTween* SetLoops(int loops, bool yoyo);
    // Real time instead of game time (ignores the time scale).
    ScreenTween* SetUnscaled(bool unscaled);
    // `to` is an offset from the start value.
    ScreenTween* SetRelative(bool relative);
    // Called once per completed run of the whole tween (replaces the previous callback).
    ScreenTween* OnComplete(std::function<void()> callback);

    // Starts (taking the start value on the first play) or resumes.
    void Play();
    void Pause();
    // From the beginning: start value taken now, delay and progress from zero, playing.
    void Restart();

    Property GetProperty() const { return property_; }
    bool IsPlaying() const { return playing_; }
    bool IsComplete() const { return complete_; }
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    Vantor::Ease::Type EaseType() const { return ease_; }
    bool Unscaled() const { return unscaled_; }
    int Loops() const { return loops_; }
    bool Yoyo() const { return yoyo_; }

protected:
    void Update() override;

private:
    engine::Vec3 Read() const;
    void Write(const engine::Vec3& value);
    void Capture();
    void Apply(float progress);

    Property property_ = Property::Scale;
    engine::Vec3 to_{1, 1, 1};
    engine::Vec3 from_{1, 1, 1};
    engine::Vec3 end_{1, 1, 1};
    float duration_ = 1;
    float delay_ = 0;
    float elapsed_ = 0;
    Vantor::Ease::Type ease_ = DEFAULT_EASE;
    int loops_ = 1;
    bool yoyo_ = false;
    bool unscaled_ = false;
    bool relative_ = false;
    bool started_ = false;
    bool playing_ = false;
    bool complete_ = false;
    std::function<void()> onComplete_;
};
