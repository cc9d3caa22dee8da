// FlyCoin: one coin of the coin fly-in: bursts out of the paying button (growing from half
// size while it drifts apart), then flies to the coin counter and returns itself to the pool
// (deactivates). The first coin to arrive starts the counter roll of its page.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "kit/tween/Ease.h"

namespace engine::ui {
class RectTransform;
}
class ScreenTween;

class FlyCoin : public engine::Component {
public:
    // Set by the first coin that arrives; shared by all coins in flight.
    static inline bool hasComplete = false;

    engine::ui::RectTransform* rectTransform = nullptr;
    float outRadius = 50;  // canvas units
    float outTimer = 1;    // seconds of the burst
    Vantor::Ease::Type outEase = Vantor::Ease::Type::Linear;
    float flyTimer = 0.8f;  // seconds of the flight to the counter
    Vantor::Ease::Type flyEase = Vantor::Ease::Type::Linear;
    // Recorded when a flight starts; the flight itself works in the page's local points.
    engine::Vec2 screenPosition{0, 0};
    float uiScaleFactor = 1;

    // Bursts out at `source` and flies to `target` (points of the page's rectangle).
    void Fly(const engine::Vec2& source, const engine::Vec2& target);
    // Burst or flight still running.
    bool InFlight() const;

protected:
    void Awake() override;

private:
    void FlyToCounter();
    void Arrive();

    ScreenTween* scale_ = nullptr;
    ScreenTween* move_ = nullptr;
    engine::Vec2 target_{0, 0};
};
