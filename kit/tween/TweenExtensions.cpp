/*
 * Names the case class behind each shortcut and passes the call to StartCase on the kit engine.
 * StartCase takes the duration, unscaled flag and list itself and hands the target and result on
 * to the case's constructor. The case is already started when its handle comes back. The handle is
 * one share of it and the engine's list holds another, so a caller may drop the handle or keep it
 * to act on the case later.
 */
#include "kit/tween/TweenExtensions.h"

#include "kit/tween/TweenCaseAudioSourceVolume.h"
#include "kit/tween/TweenCaseTransfomLocalMove.h"
#include "kit/tween/TweenCaseTransfomPosition.h"
#include "kit/tween/TweenCaseTransfomScale.h"
#include "kit/tween/TweenManager.h"

namespace Vantor {

TweenCasePtr MoveTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                    bool unscaled, TweenType type) {
    return TweenManager::Engine().StartCase<TweenCaseTransfomPosition>(seconds, unscaled, type,
                                                                       target, result);
}

TweenCasePtr LocalMoveTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                         bool unscaled, TweenType type) {
    return TweenManager::Engine().StartCase<TweenCaseTransfomLocalMove>(seconds, unscaled, type,
                                                                        target, result);
}

TweenCasePtr ScaleTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                     bool unscaled, TweenType type) {
    return TweenManager::Engine().StartCase<TweenCaseTransfomScale>(seconds, unscaled, type, target,
                                                                    result);
}

TweenCasePtr ScaleTo(engine::Transform* target, float result, float seconds, bool unscaled,
                     TweenType type) {
    // The explicit Vec3 selects the overload above; passing the bare float would call this
    // function again without end.
    return ScaleTo(target, engine::Vec3(result), seconds, unscaled, type);
}

TweenCasePtr VolumeTo(engine::AudioSource* target, float result, float seconds, bool unscaled,
                      TweenType type) {
    return TweenManager::Engine().StartCase<TweenCaseAudioSourceVolume>(seconds, unscaled, type,
                                                                        target, result);
}

}  // namespace Vantor
