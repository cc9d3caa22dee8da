/*
 * Counts a collider out of the trigger, plays the finish audio and fires "down" for the last one.
 */
#include "game/traffic/EnvironmentPoleDown.h"

#include "engine/anim/Animator.h"
#include "game/flow/GameController.h"
#include "game/traffic/TrafficCues.h"

void EnvironmentPoleDown::OnTriggerExit(engine::Collider& /*other*/) {
    // Tested before the decrement: with two inside, the first exit sees 2 and the second sees 1.
    if (GameController::inColliderCar <= 1 && animator) animator->SetTrigger("down");
    --GameController::inColliderCar;
    TrafficCues::PlayFinishAudio();
}
