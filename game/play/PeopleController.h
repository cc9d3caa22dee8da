// PeopleController: the component on a pedestrian: its place on the grid, the walk back and
// forth along the level's way points, the stop when a car's collider meets it and the resume
// once nothing on the car layer overlaps its blocking box, and the fall when a moving car
// strikes it, followed by the delayed defeat page.
//
// Sections: parts and state - placement - car contacts - walk - engine hooks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "game/core/FrameTaskRoutine.h"
#include "game/model/ObstacleData.h"
#include "kit/tween/TweenCase.h"

namespace engine {
class Animator;
class BoxCollider;
class Transform;
}  // namespace engine

class PeopleController : public engine::Component {
public:
    // ---- parts and state -------------------------------------------------------------------
    engine::Transform* collidablePart = nullptr;      // the active skin model
    engine::BoxCollider* blockingCollider = nullptr;  // its box is the clear-way test
    bool isPerson = false;                            // set on the template: this pedestrian walks
    bool isPersonStoped = false;                      // the walk is held by a car
    bool isKnockDown = false;                         // struck by a car
    std::int32_t _id = -1;                            // the walk's id in the frame-task manager
    bool IsTilting = false;
    ObstacleData Data;                          // the level record (a pedestrian marker)
    engine::Vec3 offset{0.0f};                  // half the footprint turned by the yaw
    engine::Animator* transAnimator = nullptr;  // of the active skin, found when stopped
    std::vector<engine::Vec3> wayPos;           // world points of the path
    Vantor::TweenCasePtr personMove;            // the move along the current segment

    static constexpr float SECONDS_PER_UNIT = 0.5f;  // walks 2 units/s
    static constexpr int CAR_LAYER = 8;

    // ---- placement -------------------------------------------------------------------------
    // Places a pooled pedestrian on its cell; a walking one builds its path and starts walking.
    void Init(const ObstacleData& data);
    // Stops everything before the pedestrian goes back to its pool.
    void Disable();
    // World points of the level's way points for this pedestrian (no angle correction).
    void CalculatePos();

    // ---- car contacts ----------------------------------------------------------------------
    // Holds the walk: a car's collider met the pedestrian.
    void StopPersonMove();
    // Walks on (the clear-way check calls it).
    void GoOnPersonMove();
    // Turns to face the car that struck it and falls.
    void KnockDown(engine::Vec3 carMoveDirection);
    // Opens the defeat page after GameConfig.defeatPageDelayTime seconds of game time.
    static void DelayFailed();

    engine::Vec3 Position() const;
    engine::Vec3 EulerAngles() const;
    engine::Quat Rotation() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // The walk, stepped by the frame-task manager; holds a handle so a pedestrian destroyed
    // with its pool ends it.
    static Brenvale::FrameTaskRoutine PersonMove(engine::Ref<PeopleController> self);
    void StopWalk();
};
