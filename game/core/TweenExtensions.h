// TweenExtensions: the game's shortcut operations on transforms and audio sources, run on the
// game's Tween instance (the kit's, on TweenManager, are in kit/tween/TweenExtensions.h). Each
// creates the case with the target and the result, sets the duration, the unscaled flag and the
// list, starts it and returns it.
#pragma once

#include "engine/core/MathUtil.h"
#include "kit/tween/TweenCase.h"

namespace engine {
class Transform;
class AudioSource;
}  // namespace engine

namespace Brenvale {

using Vantor::TweenCasePtr;
using Vantor::TweenType;

// World position.
TweenCasePtr MoveTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                    bool unscaled = false, TweenType type = TweenType::Frame);
// Local position.
TweenCasePtr LocalMoveTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                         bool unscaled = false, TweenType type = TweenType::Frame);
// Local scale; a number n means (n, n, n).
TweenCasePtr ScaleTo(engine::Transform* target, const engine::Vec3& result, float seconds,
                     bool unscaled = false, TweenType type = TweenType::Frame);
TweenCasePtr ScaleTo(engine::Transform* target, float result, float seconds, bool unscaled = false,
                     TweenType type = TweenType::Frame);
TweenCasePtr VolumeTo(engine::AudioSource* target, float result, float seconds,
                      bool unscaled = false, TweenType type = TweenType::Frame);

}  // namespace Brenvale
