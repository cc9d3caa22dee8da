/*
 * Starts tween cases for position, local position, scale and volume on the engine of the game's
 * Tween. Each function chooses the case class and leaves the rest to StartCase, keeping no state
 * of its own.
 */
#include "game/core/TweenExtensions.h"

#include "game/core/Tween.h"
#include "kit/tween/TweenCaseAudioSourceVolume.h"
#include "kit/tween/TweenCaseTransfomLocalMove.h"
#include "kit/tween/TweenCaseTransfomPosition.h"
#include "kit/tween/TweenCaseTransfomScale.h"

namespace Brenvale {

TweenCasePtr MoveTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                    bool unscaled, TweenType type) {
    // World space: under an unrotated, unscaled parent at (10, 0, 0), a result of (12, 0, 0) ends
    // at local position (2, 0, 0).
    return Tween::Engine().StartCase<Vantor::TweenCaseTransfomPosition>(seconds, unscaled, type,
                                                                        target, result);
}

TweenCasePtr LocalMoveTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                         bool unscaled, TweenType type) {
    return Tween::Engine().StartCase<Vantor::TweenCaseTransfomLocalMove>(seconds, unscaled, type,
                                                                         target, result);
}

TweenCasePtr ScaleTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                     bool unscaled, TweenType type) {
    return Tween::Engine().StartCase<Vantor::TweenCaseTransfomScale>(seconds, unscaled, type,
                                                                     target, result);
}

TweenCasePtr ScaleTo(engine::Transform* target, float result, float seconds, bool unscaled,
                     TweenType type) {
    // 0.5 becomes (0.5, 0.5, 0.5). The argument is now an engine::Vec3, so this picks the vector
    // overload and does not call itself.
    return ScaleTo(target, engine::Vec3(result), seconds, unscaled, type);
}

TweenCasePtr VolumeTo(engine::AudioSource* target, float result, float seconds, bool unscaled,
                      TweenType type) {
    return Tween::Engine().StartCase<Vantor::TweenCaseAudioSourceVolume>(seconds, unscaled, type,
                                                                         target, result);
}

}  // namespace Brenvale
