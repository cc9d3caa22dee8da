/*
 * On waking, gives the Animator's clip event an empty handler, if one exists.
 */
#include "game/play/MovableAnimation.h"

#include "engine/anim/Animator.h"

void MovableAnimation::Awake() {
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetEventHandler("CarAnimationClip", [this] { CarAnimationClip(); });
    }
}
