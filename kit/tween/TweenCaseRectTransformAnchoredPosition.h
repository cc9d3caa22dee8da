// TweenCaseRectTransformAnchoredPosition: moves a UI rectangle's anchored position
// (AnchoredPositionTo).
#pragma once

#include "engine/ui/RectTransform.h"
#include "kit/tween/TweenCaseValue.h"

namespace Vantor {

// Takes the start from the rectangle once, at construction, so moving it between creation and the
// first step does not shift the path; each step overwrites the anchored position, and a null
// target skips the read.
class TweenCaseRectTransformAnchoredPosition
    : public TweenCaseValue<engine::ui::RectTransform, engine::Vec2> {
public:
    TweenCaseRectTransformAnchoredPosition(engine::ui::RectTransform* target,
                                           const engine::Vec2& result)
        : TweenCaseValue(target, result) {
        if (target) startValue = target->AnchoredPosition();
    }

protected:
    void Apply(const engine::Vec2& value) override { Raw()->SetAnchoredPosition(value); }
};

}  // namespace Vantor
