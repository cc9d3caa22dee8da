// ArrowSign: a roadside arrow sign: its lower arrows blink now and then, and taps light its
// top arrow in four steps (each step needs a short gap since the last).
#pragma once

#include "engine/core/Component.h"
#include "game/play/EnvironmentProp.h"

namespace engine {
class Animator;
}

class ArrowSign : public engine::Component, public EnvironmentProp {
public:
    int arrowState = 0;  // 0..3: the next top-arrow step
    engine::Animator* animator = nullptr;
    double lastTime = 0;              // the last accepted tap
    double lastTimeBottomArrows = 0;  // the last idle blink

    static constexpr double IDLE_EVERY = 30.0;

    static int BottomArrowTrigger();
    static int MiddleArrowTrigger();
    // The top-arrow trigger of a state 0..3.
    static int TopArrowTrigger(int state);
    // Seconds a tap must wait after the last one in a state: 2 in states 0 and 3, else 1.
    static double TapGap(int state) { return state == 1 || state == 2 ? 1.0 : 2.0; }

    void Tap() override;

protected:
    void Awake() override;
    void Update() override;
};
