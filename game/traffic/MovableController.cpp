/*
 * Prepares a pooled car for a level and clears it again afterwards. Init copies the record, lets
 * GridPlacement write the transform, and sets the car at rest; Disable drops the motion flags and
 * ends running tasks.
 */
#include "game/traffic/MovableController.h"

#include "engine/core/Transform.h"
#include "game/flow/Level.h"
#include "game/level/LevelController.h"
#include "game/traffic/GridPlacement.h"

void MovableController::Init(const MovableObjectData& data) {
    Data = data;
    const Level* level = LevelController::CurrentLevel();
    // A record without an object type is placed as a single cell.
    const glm::ivec2 size = data.movableObject ? data.movableObject->size : glm::ivec2(1, 1);
    // Without a current level the height counts as 0, so rows run from z 0 downwards.
    offset = GridPlacement::Place(*GetTransform(), size, data.position, data.angle,
                                  level ? level->size.y : 0);
    speed = 0.0f;
    isMoving = false;
    IsInteractable = true;
    movementDirection = engine::Vec3(0.0f);
    isCollisionMovement = false;
}

void MovableController::Disable() {
    IsFinishing = false;
    isMoving = false;
    justOnRoad = false;
    isCollisionMovement = false;
    IsTilting = false;
    // Tasks left running could go on acting on the car after it is pooled.
    StopAllFrameTasks();
}

void MovableController::SetInteractable(bool interactable) {
    IsInteractable = interactable;
}

engine::Vec3 MovableController::Position() const {
    return GetTransform()->Position();
}

void MovableController::SetPosition(const engine::Vec3& position) {
    GetTransform()->SetPosition(position);
}
