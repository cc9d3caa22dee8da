/*
 * Lowers the barrier when the leaving car is the last counted; the count still includes it when
 * tested.
 */
#include "game/play/EnvironmentPoleDown.h"

#include "engine/anim/Animator.h"
#include "game/audio/GameAudioController.h"
#include "game/play/GameState.h"

void EnvironmentPoleDown::OnTriggerExit(engine::Collider& /*other*/) {
    if (GameState::inColliderCar <= 1 && animator) animator->SetTrigger("down");
    --GameState::inColliderCar;
    GameAudioController::PlayFinishAudio();
}
