// TweenCaseCanvasGroupFade: moves a canvas group's alpha (FadeTo on a group).
#pragma once

#include "engine/ui/CanvasGroup.h"
#include "kit/tween/TweenCaseValue.h"

namespace Vantor {

class TweenCaseCanvasGroupFade : public TweenCaseValue<engine::ui::CanvasGroup, float> {
public:
    TweenCaseCanvasGroupFade(engine::ui::CanvasGroup* target, float result)
        : TweenCaseValue(target, result) {
        if (target) startValue = target->Alpha();
    }

protected:
    void Apply(const float& value) override { Raw()->SetAlpha(value); }
};

}  // namespace Vantor
