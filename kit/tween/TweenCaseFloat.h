// TweenCaseFloat: passes a float eased from start to result to a callback every step and the
// exact result on completion (the engine's DoFloat).
#pragma once

#include <functional>

#include "kit/tween/TweenCase.h"

namespace Vantor {

class TweenCaseFloat final : public TweenCase {
public:
    TweenCaseFloat(float start, float result, std::function<void(float)> callback)
        : startValue(start), resultValue(result), callback_(std::move(callback)) {
        checksTarget = false;
        // Never empty, so a step calls it without a test.
        if (!callback_) callback_ = [](float) {};
    }

    bool Validate() override { return true; }
    void Invoke() override {
        callback_(startValue + (resultValue - startValue) * Interpolate(state));
    }
    void DefaultComplete() override { callback_(resultValue); }

    float startValue;
    float resultValue;

protected:
    void OnRemoved() override {
        callback_ = [](float) {};
    }

private:
    std::function<void(float)> callback_;
};

}  // namespace Vantor
