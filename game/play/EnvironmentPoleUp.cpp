/*
 * Lifts the pole on entry and counts the car even without an animator.
 */
#include "game/play/EnvironmentPoleUp.h"

#include "engine/anim/Animator.h"
#include "game/play/GameState.h"

void EnvironmentPoleUp::OnTriggerEnter(engine::Collider& /*other*/) {
    if (animator) animator->SetTrigger("up");
    ++GameState::inColliderCar;
}
