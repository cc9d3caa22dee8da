/*
 * Takes the Animator from the parent object at Start unless one is already set.
 */
#include "game/play/EnvironmentPole.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

void EnvironmentPole::Start() {
    if (animator == nullptr && GetGameObject()->Parent() != nullptr) {
        animator = GetGameObject()->Parent()->GetComponent<engine::Animator>();
    }
}
