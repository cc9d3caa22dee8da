/*
 * Fires "up" on every entry and raises the count that EnvironmentPoleDown lowers.
 */
#include "game/traffic/EnvironmentPoleUp.h"

#include "engine/anim/Animator.h"
#include "game/flow/GameController.h"

void EnvironmentPoleUp::OnTriggerEnter(engine::Collider& /*other*/) {
    if (animator) animator->SetTrigger("up");
    ++GameController::inColliderCar;
}
