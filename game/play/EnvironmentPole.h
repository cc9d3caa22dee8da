// EnvironmentPole: base of the two trigger volumes of the exit barrier pole.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class EnvironmentPole : public engine::Component {
public:
    engine::Animator* animator = nullptr;  // the barrier pole's, on the volume's parent

protected:
    void Start() override;
};
