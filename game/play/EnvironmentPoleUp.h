// EnvironmentPoleUp: the volume in front of the exit barrier: a car entering it lifts the pole
// and is counted in GameState.inColliderCar.
#pragma once

#include "game/play/EnvironmentPole.h"

class EnvironmentPoleUp : public EnvironmentPole {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
