// EnvironmentProp: a roadside prop that reacts when the player taps it.
#pragma once

class EnvironmentProp {
public:
    virtual ~EnvironmentProp() = default;
    virtual void Tap() = 0;
};
