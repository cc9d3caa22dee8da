/*
 * Sends the UI shortcuts through one helper template, so each of them only picks a case class for
 * its target type. The helper starts the case on the instance's engine and returns a shared handle
 * to it.
 */
#include "kit/tween/TweenUIExtensions.h"

#include "kit/tween/TweenCaseCanvasGroupFade.h"
#include "kit/tween/TweenCaseImageColor.h"
#include "kit/tween/TweenCaseImageFade.h"
#include "kit/tween/TweenCaseRectTransformAnchoredPosition.h"
#include "kit/tween/TweenManager.h"

namespace {

// Case and Instance are named at the call, while Target and Value are deduced from the arguments.
// Instance needs a static Engine().
template <typename Case, typename Instance, typename Target, typename Value>
Vantor::TweenCasePtr Start(Target* target, const Value& result, float seconds, bool unscaled,
                           Vantor::TweenType type) {
    // The word template is required because the type of Engine() depends on Instance; without it
    // the < would be read as less-than.
    return Instance::Engine().template StartCase<Case>(seconds, unscaled, type, target, result);
}

}  // namespace

namespace Vantor {

TweenCasePtr AnchoredPositionTo(engine::ui::RectTransform* target, const engine::Vec2& result,
                                float seconds, bool unscaled, TweenType type) {
    return Start<TweenCaseRectTransformAnchoredPosition, TweenManager>(target, result, seconds,
                                                                       unscaled, type);
}
TweenCasePtr ColorTo(engine::ui::Graphic* target, const engine::Color& result, float seconds,
                     bool unscaled, TweenType type) {
    return Start<TweenCaseImageColor, TweenManager>(target, result, seconds, unscaled, type);
}
TweenCasePtr FadeTo(engine::ui::Graphic* target, float alpha, float seconds, bool unscaled,
                    TweenType type) {
    return Start<TweenCaseImageFade, TweenManager>(target, alpha, seconds, unscaled, type);
}
// The pointer type alone separates this from the Graphic overload, so a bare nullptr would be
// ambiguous.
TweenCasePtr FadeTo(engine::ui::CanvasGroup* target, float alpha, float seconds, bool unscaled,
                    TweenType type) {
    return Start<TweenCaseCanvasGroupFade, TweenManager>(target, alpha, seconds, unscaled, type);
}

}  // namespace Vantor
