// MovableAnimation: receiver of the car models' animation event; it has nothing to do.
#pragma once

#include "engine/core/Component.h"

class MovableAnimation : public engine::Component {
public:
    void CarAnimationClip() {}

protected:
    void Awake() override;
};
