// PeopleAnimationDone: receiver of the pedestrian's fall animation event; it has nothing to do.
#pragma once

#include "engine/core/Component.h"

class PeopleAnimationDone : public engine::Component {
public:
    void DefeatAnimationDone() {}

protected:
    void Awake() override;
};
