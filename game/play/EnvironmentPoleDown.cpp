#include "game/play/EnvironmentPoleDown.h"

#include "engine/anim/Animator.h"
#include "game/play/GameState.h"
#include "game/play/TrafficCues.h"

void EnvironmentPoleDown::OnTriggerExit(engine::Collider& /*other*/) {
    if (GameState::inColliderCar <= 1 && animator) animator->SetTrigger("down");
    --GameState::inColliderCar;
    TrafficCues::PlayFinishAudio();
}
