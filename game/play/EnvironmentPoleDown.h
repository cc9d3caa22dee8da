// EnvironmentPoleDown: the volume behind the exit barrier: the pole comes down when the last
// counted car has left it, and every car leaving it plays the finish sound.
#pragma once

#include "game/play/EnvironmentPole.h"

class EnvironmentPoleDown : public EnvironmentPole {
public:
    void OnTriggerExit(engine::Collider& other) override;
};
