// DelayedObjectDisabler: switches its object off a set time after each time it is switched on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

class DelayedObjectDisabler : public engine::Component {
public:
    float delay = 1.0f;  // seconds of game time (template setting)

protected:
    void OnEnable() override;

private:
    engine::Task DisableLater();
};
