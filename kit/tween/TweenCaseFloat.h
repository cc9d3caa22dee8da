// TweenCaseFloat: moves a float eased from start to result and gives the exact result on
// completion (the engine's DoFloat): either to a callback every step, or straight into a float
// the caller owns (which must outlive the case or the case be killed first). The step applies
// both forms itself, without the virtual Invoke.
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
        stepKind = StepKind::FloatCallback;
    }
    TweenCaseFloat(float start, float result, float* target)
        : startValue(start), resultValue(result), target_(target) {
        checksTarget = false;
        stepKind = target ? StepKind::FloatToTarget : StepKind::Virtual;
    }

    bool Validate() override { return true; }
    void Invoke() override { Apply(Value()); }
    void DefaultComplete() override { Apply(resultValue); }

    // The value for the current progress.
    float Value() const { return startValue + (resultValue - startValue) * Eased(state); }
    void Apply(float v) {
        if (target_) {
            *target_ = v;
        } else if (callback_) {
            callback_(v);
        }
    }

    float startValue;
    float resultValue;

protected:
    void OnRemoved() override {
        if (callback_) callback_ = [](float) {};
        target_ = nullptr;
        stepKind = StepKind::Virtual;
    }

private:
    friend class TweenEngine;
    float* target_ = nullptr;
    std::function<void(float)> callback_;
};

}  // namespace Vantor
