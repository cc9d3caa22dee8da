// TweenCaseValue: base of the cases that move one property of one component (a transform's
// position, a source's volume, ...) from its value at creation to a result. Derived kinds read
// the start value in their constructor and write the property in Apply. The UI kinds (anchored
// position, image colour and fade, group fade) derive from it where the UI types live.
#pragma once

#include "engine/core/Ref.h"
#include "kit/tween/TweenCase.h"

namespace Vantor {

template <typename Target, typename Value>
class TweenCaseValue : public TweenCase {
public:
    TweenCaseValue(Target* target, const Value& result)
        : startValue(), resultValue(result), target_(target), raw_(target) {
        if (target) parentObject = target->GetGameObject();
    }

    // Alive while the target's scene object (and the component itself) exists.
    bool Validate() override { return parentObject && target_; }
    // Not clamped: overshooting curves (Back, Elastic) overshoot the property too.
    void Invoke() override { Apply(startValue + (resultValue - startValue) * Eased(state)); }
    void DefaultComplete() override { Apply(resultValue); }

    Target* GetTarget() const { return target_.Get(); }

    Value startValue;
    Value resultValue;

protected:
    virtual void Apply(const Value& value) = 0;
    // The target, valid whenever Validate passed this step.
    Target* Raw() const { return raw_; }

private:
    engine::Ref<Target> target_;
    Target* raw_;
};

}  // namespace Vantor
