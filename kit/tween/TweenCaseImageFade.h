// TweenCaseImageFade: moves only the alpha of a UI graphic's colour (FadeTo on an image).
#pragma once

#include "engine/ui/Graphic.h"
#include "kit/tween/TweenCaseValue.h"

namespace Vantor {

class TweenCaseImageFade : public TweenCaseValue<engine::ui::Graphic, float> {
public:
    TweenCaseImageFade(engine::ui::Graphic* target, float result) : TweenCaseValue(target, result) {
        if (target) startValue = target->Alpha();
    }

protected:
    void Apply(const float& value) override { Raw()->SetAlpha(value); }
};

}  // namespace Vantor
