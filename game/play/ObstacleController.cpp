/*
 * Places an obstacle, runs its movement loop and reacts when a car hits it. Init starts Move,
 * which shifts movablePart and switches blockingCollider step by step, holding back a closing step
 * while IsCarInTheWay finds a car. Collide derives a heading from the car's direction for the
 * optional animation and effect, then starts the tilt as its own frame task beside the loop.
 * Disable stops both tasks.
 */
#include "game/play/ObstacleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/core/Tween.h"
#include "game/core/TweenExtensions.h"
#include "game/model/GridPlacement.h"
#include "game/model/Level.h"
#include "game/play/LevelController.h"
#include "game/play/ObstacleCollisionAnimation.h"
#include "game/play/ObstacleCollisionParticle.h"
#include "game/play/StruckTilt.h"
#include "kit/tween/Ease.h"

using engine::Vec3;

void ObstacleController::Init(const ObstacleData& data) {
    Data = data;
    const Level* level = LevelController::CurrentLevel();
    const glm::ivec2 size = data.obstacle ? data.obstacle->size : glm::ivec2(1, 1);
    offset = GridPlacement::Place(*GetTransform(), size, data.position, data.angle,
                                  level ? level->size.y : 0);
    // Steps already present win over those of the obstacle kind. Move reads step 0 without a size
    // check, so it is started only with a non-empty list.
    if (movementData.empty() && data.obstacle && data.obstacle->isMoving) {
        movementData = data.obstacle->movementData;
        isMoving = true;
    }
    if (isMoving && !movementData.empty()) StartFrameTask(Move());
    IsTilting = false;
}

void ObstacleController::Disable() {
    // The tilt task works on this flag through a pointer; stopped halfway, it may not get to reset
    // it.
    IsTilting = false;
    StopAllFrameTasks();
}

bool ObstacleController::IsCarInTheWay() const {
    if (blockingCollider == nullptr) return false;
    // The centre is added unrotated, as the obstacle's own boxes are centred on it.
    const Vec3 centre = GetTransform()->Position() + blockingCollider->Center();
    return engine::Physics::CheckBox(centre, blockingCollider->Size() * 0.5f,
                                     GetTransform()->Rotation(), engine::LayerMask::Of(CAR_LAYER));
}

engine::Task ObstacleController::Move() {
    if (!Enabled()) co_return;
    size_t i = 0;
    for (;;) {
        const MovementData step = movementData[i];
        // About to close: never on a car standing in the way.
        if (blockingCollider && !blockingCollider->Enabled() && step.isInteractable) {
            while (IsCarInTheWay()) co_await engine::Seconds{CLEAR_WAY_RETRY};
        }
        if (movablePart) {
            Brenvale::LocalMoveTo(movablePart, step.position, step.duration)
                ->SetEasing(static_cast<Brenvale::Ease::Type>(step.easeFunction));
        }
        // Switched as the part starts to move, not when it arrives, so a closing step blocks for
        // its whole duration.
        if (blockingCollider) blockingCollider->SetEnabled(step.isInteractable);
        co_await engine::Seconds{step.duration};
        // Gives up at least one frame per step, so steps of zero duration cannot spin the loop
        // within a single frame.
        co_await engine::NextFrame{};
        if (++i >= movementData.size()) {
            if (!Enabled()) co_return;
            i = 0;
        }
    }
}

void ObstacleController::Collide(engine::Vec3 direction) {
    IsTilting = true;
    const Vec3 euler = GetTransform()->EulerAngles();
    const float yaw = euler.y;
    const float a = (yaw == 90.0f || yaw == 270.0f) ? 1.0f : -1.0f;
    const float b = (yaw == 180.0f || yaw == 0.0f) ? 1.0f : -1.0f;
    // The exact comparisons expect a unit vector along world x or z; anything that matches none of
    // them counts as heading 180.
    float heading;
    if (direction.x == 1.0f) {
        heading = 90.0f;
    } else if (direction.x == -1.0f) {
        heading = 270.0f;
    } else {
        heading = direction.z == 1.0f ? 0.0f : 180.0f;
    }
    if (collisionAnimation) {
        // The car's heading relative to the obstacle's own yaw. At yaw 90 a car moving along +x
        // has heading 90, the difference is 0 and d stays (0, 0, -1), which sets "Collided 180
        // Degrees Trigger".
        const Vec3 d =
            engine::math::FromEuler(Vec3(0.0f, heading, 0.0f) - euler) * Vec3(0.0f, 0.0f, -1.0f);
        collisionAnimation->Collide(d);
    }
    if (collisionParticle) collisionParticle->Collide({0.0f, heading, 0.0f});
    StartFrameTask(Collision(a * direction.z, b * direction.x));
}

engine::Task ObstacleController::Collision(float xRotation, float zRotation) {
    const Vec3 v = engine::math::RotateYaw(Vec3(xRotation, 0.0f, zRotation),
                                           GetTransform()->EulerAngles().y + 180.0f);
    co_await StruckTilt::Play(collidablePart, Vec3(0.0f), v, &IsTilting);
}
