/*
 * Registers a waking Tween as the instance when none is set, and wakes the TweenDriver base only
 * in that case.
 */
#include "game/core/Tween.h"

#include "engine/core/GameObject.h"

namespace Brenvale {

void Tween::Awake() {
    if (instance_) return;
    instance_ = this;
    GetGameObject()->DontDestroyOnLoad();
    TweenDriver::Awake();
}

void Tween::OnDestroy() {
    TweenDriver::OnDestroy();
    if (instance_ == this) instance_.Reset();
}

}  // namespace Brenvale
