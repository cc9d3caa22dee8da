/*
 * Fires the fall trigger once: the flag is set on the first tap, and later taps return early until
 * Awake clears it.
 */
#include "game/play/BuildingSign.h"

#include "engine/anim/Animator.h"

int BuildingSign::HasFallenTrigger() {
    static const int hash = engine::Animator::StringToHash("Has Fallen Trigger");
    return hash;
}

void BuildingSign::Awake() {
    animator = GetComponent<engine::Animator>();
    hasFallen = false;
}

void BuildingSign::Tap() {
    if (hasFallen) return;
    hasFallen = true;
    if (animator) animator->SetTrigger(HasFallenTrigger());
}
