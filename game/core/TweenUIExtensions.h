// TweenUIExtensions: the game's UI shortcut operations, run on the game's Tween instance (the
// kit's, on TweenManager, are in kit/tween/TweenUIExtensions.h). Each creates the case with the
// target and the result, sets the duration, the unscaled flag and the list, starts it and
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

namespace Brenvale {

using Vantor::TweenCasePtr;
using Vantor::TweenType;

// Anchored position of a UI rectangle.
TweenCasePtr AnchoredPositionTo(engine::ui::RectTransform* target, const engine::Vec2& result,
                                float seconds, bool unscaled = false,
                                TweenType type = TweenType::Frame);
// Colour of an image (or any UI graphic), alpha included.
TweenCasePtr ColorTo(engine::ui::Graphic* target, const engine::Color& result, float seconds,
                     bool unscaled = false, TweenType type = TweenType::Frame);
// Alpha only of an image (or any UI graphic).
TweenCasePtr FadeTo(engine::ui::Graphic* target, float alpha, float seconds, bool unscaled = false,
                    TweenType type = TweenType::Frame);
// Alpha of a canvas group.
TweenCasePtr FadeTo(engine::ui::CanvasGroup* target, float alpha, float seconds,
                    bool unscaled = false, TweenType type = TweenType::Frame);

}  // namespace Brenvale
