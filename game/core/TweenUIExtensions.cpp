/*
 * Starts tween cases on UI targets, using the engine of the game's Tween. Each function only
 * chooses the case class; StartCase receives the timing, the target and the end value, and its
 * handle goes back to the caller.
 */
#include "game/core/TweenUIExtensions.h"

#include "game/core/Tween.h"
#include "kit/tween/TweenCaseCanvasGroupFade.h"
#include "kit/tween/TweenCaseImageColor.h"
#include "kit/tween/TweenCaseImageFade.h"
#include "kit/tween/TweenCaseRectTransformAnchoredPosition.h"

namespace Brenvale {

TweenCasePtr AnchoredPositionTo(engine::ui::RectTransform* target, const engine::Vec2& result,
                                float seconds, bool unscaled, TweenType type) {
    return Tween::Engine().StartCase<Vantor::TweenCaseRectTransformAnchoredPosition>(
        seconds, unscaled, type, target, result);
}
// A result with alpha 1 also turns a half-transparent graphic opaque. To change the tint alone,
// put the present alpha into the result.
TweenCasePtr ColorTo(engine::ui::Graphic* target, const engine::Color& result, float seconds,
                     bool unscaled, TweenType type) {
    return Tween::Engine().StartCase<Vantor::TweenCaseImageColor>(seconds, unscaled, type, target,
                                                                  result);
}
// The two FadeTo overloads differ only in the target's type, so a bare nullptr fits both and does
// not compile.
TweenCasePtr FadeTo(engine::ui::Graphic* target, float alpha, float seconds, bool unscaled,
                    TweenType type) {
    return Tween::Engine().StartCase<Vantor::TweenCaseImageFade>(seconds, unscaled, type, target,
                                                                 alpha);
}
TweenCasePtr FadeTo(engine::ui::CanvasGroup* target, float alpha, float seconds, bool unscaled,
                    TweenType type) {
    return Tween::Engine().StartCase<Vantor::TweenCaseCanvasGroupFade>(seconds, unscaled, type,
                                                                       target, alpha);
}

}  // namespace Brenvale
