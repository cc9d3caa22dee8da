// TweenExtensions: the kit's shortcut operations on transforms and audio sources, run on the
// kit's TweenManager (the game's own, on its Tween, are in game/core/TweenExtensions.h). Each
// creates the case with the target and the result, sets the duration, the unscaled flag and the
// list, starts it and returns it. The UI shortcuts are in TweenUIExtensions.h.
#pragma once

#include "engine/core/MathUtil.h"
#include "kit/tween/TweenCase.h"

namespace engine {
class Transform;
class AudioSource;
}  // namespace engine

namespace Vantor {

TweenCasePtr MoveTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                    bool unscaled = false, TweenType type = TweenType::Frame);
TweenCasePtr LocalMoveTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                         bool unscaled = false, TweenType type = TweenType::Frame);
TweenCasePtr ScaleTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                     bool unscaled = false, TweenType type = TweenType::Frame);
TweenCasePtr ScaleTo(engine::Transform* target, float result, float seconds, bool unscaled = false,
                     TweenType type = TweenType::Frame);
TweenCasePtr VolumeTo(engine::AudioSource* target, float result, float seconds,
                      bool unscaled = false, TweenType type = TweenType::Frame);

}  // namespace Vantor
