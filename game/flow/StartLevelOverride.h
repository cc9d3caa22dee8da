// StartLevelOverride: sets the stored level counters to a chosen level number as it wakes.
// The game scene creates it right after the initialiser, so it runs once the typed preference
// store is installed and before any level object reads the counters.
#pragma once

#include "engine/core/Component.h"

class StartLevelOverride : public engine::Component {
public:
    int levelNumber = 1;  // 1-based, as shown to the player

protected:
    void Awake() override;
};
