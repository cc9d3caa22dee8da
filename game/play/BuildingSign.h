// BuildingSign: a sign on a building that falls down at the first tap and stays down.
#pragma once

#include "engine/core/Component.h"
#include "game/play/EnvironmentProp.h"

namespace engine {
class Animator;
}

class BuildingSign : public engine::Component, public EnvironmentProp {
public:
    engine::Animator* animator = nullptr;
    bool hasFallen = false;

    static int HasFallenTrigger();

    void Tap() override;

protected:
    void Awake() override;
};
