// TweenUIExtensions: the kit's UI shortcut operations, run on the kit's TweenManager (the
// game's own, on its Tween, are in game/core/TweenUIExtensions.h). Each creates the case with
// the target and the result, sets the duration, the unscaled flag and the list, starts it and
// returns it.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "kit/tween/TweenCase.h"

namespace engine::ui {
class RectTransform;
class Graphic;
class CanvasGroup;
}  // namespace engine::ui

namespace Vantor {

TweenCasePtr AnchoredPositionTo(engine::ui::RectTransform* target, const engine::Vec2& result,
                                float seconds, bool unscaled = false,
                                TweenType type = TweenType::Frame);
TweenCasePtr ColorTo(engine::ui::Graphic* target, const engine::Color& result, float seconds,
                     bool unscaled = false, TweenType type = TweenType::Frame);
TweenCasePtr FadeTo(engine::ui::Graphic* target, float alpha, float seconds, bool unscaled = false,
                    TweenType type = TweenType::Frame);
TweenCasePtr FadeTo(engine::ui::CanvasGroup* target, float alpha, float seconds,
                    bool unscaled = false, TweenType type = TweenType::Frame);

}  // namespace Vantor
