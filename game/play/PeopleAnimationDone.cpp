/*
 * Binds the animator's "DefeatAnimationDone" event, if there is an animator, to an empty handler.
 */
#include "game/play/PeopleAnimationDone.h"

#include "engine/anim/Animator.h"

void PeopleAnimationDone::Awake() {
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetEventHandler("DefeatAnimationDone", [this] { DefeatAnimationDone(); });
    }
}
