// TweenCaseFloat: moves a float eased from start to result and gives the exact result on
// completion (the engine's DoFloat): either to a callback every step, or straight into a float
// the caller owns (which must outlive the case or the case be killed first). The step applies
// both forms itself, without the virtual Invoke; the ends and the target live in the base's
// first cache line.
#pragma once

#include <functional>

#include "kit/tween/TweenCase.h"

namespace Vantor {

class TweenCaseFloat final : public TweenCase {
public:
    TweenCaseFloat(float start, float result, std::function<void(float)> callback)
        : callback_(std::move(callback)) {
        Init(start, result);
        // Never empty, so a step calls it without a test.
        if (!callback_) callback_ = [](float) {};
        stepKind = StepKind::FloatCallback;
    }
    TweenCaseFloat(float start, float result, float* target) {
        Init(start, result);
        floatTarget_ = target;
        stepKind = target ? StepKind::FloatToTarget : StepKind::Virtual;
    }

    bool Validate() override { return true; }
    void Invoke() override { Apply(Value()); }
    void DefaultComplete() override { Apply(floatResult_); }

    float StartValue() const { return floatStart_; }
    float ResultValue() const { return floatResult_; }
    // The value for the current progress.
    float Value() const { return floatStart_ + (floatResult_ - floatStart_) * Eased(state); }
    void Apply(float v) {
        if (floatTarget_) {
            *floatTarget_ = v;
        } else if (callback_) {
            callback_(v);
        }
    }

protected:
    void OnRemoved() override {
        if (callback_) callback_ = [](float) {};
        floatTarget_ = nullptr;
        stepKind = StepKind::Virtual;
    }

private:
    friend class TweenEngine;
    void Init(float start, float result) {
        checksTarget = false;
        floatStart_ = start;
        floatResult_ = result;
    }
    std::function<void(float)> callback_;
};

}  // namespace Vantor
