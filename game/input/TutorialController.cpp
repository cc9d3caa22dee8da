/*
 * Tracks the current controller and resets the shared tutorial state for a level.
 */
#include "game/input/TutorialController.h"

#include "game/level/LevelObjectsSpawner.h"

void TutorialController::Awake() {
    instance = this;
    CurrentStepId = -1;
}

void TutorialController::OnDestroy() {
    // A newer controller may have taken over already.
    if (instance == this) instance = nullptr;
}

void TutorialController::Init(const Level* /*level*/) {
    Active = false;
    CurrentStepId = -1;
    LevelObjectsSpawner::ResetInteractables();
}
