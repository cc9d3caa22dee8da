// TweenCaseImageColor: moves a UI graphic's colour, alpha included (ColorTo).
#pragma once

#include "engine/ui/Graphic.h"
#include "kit/tween/TweenCaseValue.h"

namespace Vantor {

class TweenCaseImageColor : public TweenCaseValue<engine::ui::Graphic, engine::Color> {
public:
    TweenCaseImageColor(engine::ui::Graphic* target, const engine::Color& result)
        : TweenCaseValue(target, result) {
        if (target) startValue = target->GetColor();
    }

protected:
    void Apply(const engine::Color& value) override { Raw()->SetColor(value); }
};

}  // namespace Vantor
