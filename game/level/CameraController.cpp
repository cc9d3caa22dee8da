/*
 * Registers one live controller in a static pointer and records on it the last level passed in and
 * whether the game angle was asked for; with no controller registered, both static calls do
 * nothing.
 */
#include "game/level/CameraController.h"

void CameraController::Awake() {
    instance = this;
}

void CameraController::OnDestroy() {
    // Another controller may have registered since, so only the current holder clears the pointer.
    if (instance == this) instance = nullptr;
}

void CameraController::Init(const Level* level) {
    if (instance == nullptr) return;
    instance->framedLevel = level;
    instance->atGameAngle = false;
}

void CameraController::ChangeAngleToGamePosition(const Level* level) {
    if (instance == nullptr) return;
    instance->framedLevel = level;
    instance->atGameAngle = true;
}
