/*
 * Turns the direction handed to Collide into one of four animator triggers, so the animation that
 * plays depends on the side the obstacle was struck from.
 */
#include "game/play/ObstacleCollisionAnimation.h"

#include "engine/anim/Animator.h"

int ObstacleCollisionAnimation::CollidedTrigger() {
    // Hashed on the first call and kept, so later hits do not hash the name again.
    static const int hash = engine::Animator::StringToHash("Collided Trigger");
    return hash;
}

int ObstacleCollisionAnimation::Collided90Trigger() {
    static const int hash = engine::Animator::StringToHash("Collided 90 Degrees Trigger");
    return hash;
}

int ObstacleCollisionAnimation::Collided180Trigger() {
    static const int hash = engine::Animator::StringToHash("Collided 180 Degrees Trigger");
    return hash;
}

int ObstacleCollisionAnimation::Collided270Trigger() {
    static const int hash = engine::Animator::StringToHash("Collided 270 Degrees Trigger");
    return hash;
}

void ObstacleCollisionAnimation::Awake() {
    animator = GetComponent<engine::Animator>();
}

void ObstacleCollisionAnimation::Collide(engine::Vec3 d) {
    if (animator == nullptr) return;
    using engine::math::Approximately;
    // Compared with a tolerance because ObstacleController gets d by rotating a vector, which can
    // leave rounding errors. A diagonal d matches no branch and sets no trigger.
    if (Approximately(d, {0, 0, -1})) {
        animator->SetTrigger(Collided180Trigger());
    } else if (Approximately(d, {0, 0, 1})) {
        animator->SetTrigger(CollidedTrigger());
    } else if (Approximately(d, {-1, 0, 0})) {
        animator->SetTrigger(Collided90Trigger());
    } else if (Approximately(d, {1, 0, 0})) {
        animator->SetTrigger(Collided270Trigger());
    }
}
