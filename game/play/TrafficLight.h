// TrafficLight: a roadside traffic light: one lamp goes grey for a second now and then, the
// light sways now and then, and a tap rocks it (at most once every two seconds).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/EnvironmentProp.h"
#include "kit/tween/TweenCase.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class TrafficLight : public engine::Component, public EnvironmentProp {
public:
    engine::GameObject* topColoredLight = nullptr;
    engine::GameObject* middleColoredLight = nullptr;
    engine::GameObject* bottomColoredLight = nullptr;
    engine::GameObject* topGrayLight = nullptr;
    engine::GameObject* middleGrayLight = nullptr;
    engine::GameObject* bottomGrayLight = nullptr;
    double lastTimeLightFlicked = 0;
    double lastTimeSlightRotation = 0;
    double lastTimeTap = 0;
    int tapStage = 0;
    Vantor::TweenCasePtr lightsFlickers;  // the pending restore of a flicked lamp
    engine::Animator* animator = nullptr;

    static constexpr double FLICKER_EVERY = 5.0;
    static constexpr double SWAY_EVERY = 10.0;
    static constexpr double TAP_GAP = 2.0;

    static int SlightRotationTrigger();
    static int TapRotationTrigger();

    void Tap() override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Lights the flicked lamp again (the delayed call of a flicker).
    void EndFlicker();
    engine::Ref<engine::GameObject> flickeredColored_, flickeredGray_;
};
