/*
 * Walks a pedestrian back and forth along the level's way points, holds it while a car blocks it
 * and makes it fall when struck. The walk has two halves that must be held and released together:
 * the PersonMove routine in the frame-task manager, known by _id, and the tween personMove for the
 * current segment. StopPersonMove pauses both and sets isPersonStoped, which lets Update look for
 * a clear way and call GoOnPersonMove. KnockDown blocks that resume until Init or Disable clears
 * its flag. It needs an earlier StopPersonMove, which finds the animator that plays the fall.
 */
#include "game/play/PeopleController.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/PedestrianPose.h"
#include "game/core/FrameTaskMgr.h"
#include "game/core/Tween.h"
#include "game/core/TweenExtensions.h"
#include "game/model/ConfigManager.h"
#include "game/model/GridPlacement.h"
#include "game/model/Level.h"
#include "game/play/FlowHooks.h"
#include "game/play/LevelController.h"

namespace {

using engine::Vec3;

// Yaw in degrees that turns +z towards d: (0, 0, 1) gives 0, (1, 0, 0) gives 90.
float YawTowards(const Vec3& d) {
    return std::atan2(d.x, d.z) * 180.0f / 3.14159265358979f;
}

// A missing or killed move counts as done, so nobody waits for it for ever; a paused one does not,
// which keeps a held walk on its segment.
bool MoveDone(const Vantor::TweenCasePtr& move) {
    return !move || move->isCompleted || move->isKilling || move->activeId < 0;
}

}  // namespace

engine::Vec3 PeopleController::Position() const {
    return GetTransform()->Position();
}

engine::Vec3 PeopleController::EulerAngles() const {
    return GetTransform()->EulerAngles();
}

engine::Quat PeopleController::Rotation() const {
    return GetTransform()->Rotation();
}

void PeopleController::Init(const ObstacleData& data) {
    Data = data;
    const Level* level = LevelController::CurrentLevel();
    const glm::ivec2 size = data.obstacle ? data.obstacle->size : glm::ivec2(1, 1);
    offset = GridPlacement::Place(*GetTransform(), size, data.position, data.angle,
                                  level ? level->size.y : 0);
    // A pooled pedestrian may have fallen in an earlier level: every skin stands up again.
    std::vector<engine::PedestrianPose*> poses;
    GetGameObject()->GetComponentsInChildren(poses, true);
    for (auto* pose : poses) pose->Reset();
    isPersonStoped = false;
    isKnockDown = false;
    if (isPerson) {
        // The old walk goes first, as its routine reads wayPos, which CalculatePos rebuilds.
        // CalculatePos in turn needs the yaw that Place has just set.
        StopWalk();
        CalculatePos();
        _id = Brenvale::FrameTaskMgr::Instance()->Execute(
            PersonMove(engine::Ref<PeopleController>(this)), true);
    }
    IsTilting = false;
}

void PeopleController::CalculatePos() {
    wayPos.clear();
    const Level* level = LevelController::CurrentLevel();
    if (level == nullptr) return;
    const glm::ivec2 size = Data.obstacle ? Data.obstacle->size : glm::ivec2(1, 1);
    for (const glm::ivec2& cell : level->wayPoints) {
        offset = GridPlacement::Offset(size, GetTransform()->EulerAngles().y);
        wayPos.push_back(GridPlacement::CellPosition(offset, cell, level->size.y));
    }
}

Brenvale::FrameTaskRoutine PeopleController::PersonMove(engine::Ref<PeopleController> self) {
    for (;;) {
        // Without two points there is no segment to walk, so the routine ends. The handle is
        // tested again after each wait because the pedestrian may be destroyed meanwhile.
        if (!self || !self->isPerson || self->wayPos.size() < 2) co_return;
        const auto walk = [&self](size_t from, size_t to) {
            const Vec3 d = self->wayPos[to] - self->wayPos[from];
            self->GetTransform()->SetEulerAngles({0.0f, YawTowards(d), 0.0f});
            // A segment of 3 units takes 1.5 seconds.
            const float seconds = glm::length(d) * SECONDS_PER_UNIT;
            self->personMove = Brenvale::MoveTo(self->GetTransform(), self->wayPos[to], seconds);
        };
        // Waiting for the move itself, not its duration: a stop pauses the move, and the walk
        // must not start the next segment while this one is held.
        const auto done = [self] { return !self || MoveDone(self->personMove); };
        const size_t count = self->wayPos.size();
        for (size_t i = 1; i < count; ++i) {
            walk(i - 1, i);
            co_yield engine::Until{done};
            if (!self) co_return;
        }
        // The test runs before the decrement, so the unsigned index is not used after wrapping.
        // With 3 points the way out is 0-1, 1-2 and the way back 2-1, 1-0.
        for (size_t i = count - 1; i-- > 0;) {
            walk(i + 1, i);
            co_yield engine::Until{done};
            if (!self) co_return;
        }
        // Yields once per round even if every segment was done at once.
        co_yield engine::NextFrame{};
    }
}

void PeopleController::StopPersonMove() {
    engine::GameObject* object = GetGameObject();
    for (int i = 0; i < object->ChildCount(); ++i) {
        engine::GameObject* child = object->Child(i);
        if (!child->ActiveSelf()) continue;
        // The last active child with an animator wins; if there is none, the earlier transAnimator
        // stays.
        if (auto* animator = child->GetComponent<engine::Animator>()) transAnimator = animator;
    }
    if (isPerson && _id >= 0) Brenvale::FrameTaskMgr::Instance()->PauseExecute(_id);
    isPersonStoped = true;
    if (personMove) personMove->Pause();
    if (transAnimator) transAnimator->SetTrigger("Blocked");
}

void PeopleController::GoOnPersonMove() {
    if (transAnimator) transAnimator->SetTrigger("Move");
    // Copied so that the completion callback below captures just the number and not the
    // pedestrian.
    const std::int32_t id = _id;
    if (id < 0) return;  // no walk since the last stop
    if (MoveDone(personMove)) {
        // Held right at a way point: nothing is left of the segment to finish.
        Brenvale::FrameTaskMgr::Instance()->StartExecute(id);
        return;
    }
    personMove->Resume();
    // The routine stays paused until the rest of the segment is walked, then starts again and
    // picks the next one.
    personMove->OnComplete([id] { Brenvale::FrameTaskMgr::Instance()->StartExecute(id); });
}

void PeopleController::KnockDown(engine::Vec3 carMoveDirection) {
    isKnockDown = true;
    // The casts truncate, so the direction must be a whole unit along x or z; 0.9 would become 0.
    // A car moving along +z gives yaw 180, which turns the pedestrian to face -z, towards the car.
    const int z = static_cast<int>(carMoveDirection.z);
    const int x = static_cast<int>(carMoveDirection.x);
    float yaw;
    if (z == -1) {
        yaw = 0.0f;
    } else if (z == 1) {
        yaw = 180.0f;
    } else {
        yaw = x == -1 ? 90.0f : -90.0f;
    }
    GetTransform()->SetRotation(engine::math::FromEuler({0.0f, yaw, 0.0f}));
    if (transAnimator) transAnimator->SetTrigger("DefeatFall");
}

void PeopleController::DelayFailed() {
    const GameConfig* config = ConfigManager::GameConfig();
    // Falls back to one second if no config is loaded. The callback captures nothing, so it does
    // not depend on the pedestrian still being there.
    const float delay = config ? config->defeatPageDelayTime : 1.0f;
    Brenvale::Tween::DelayedCall(delay, [] { FlowHooks::OpenDefeatPage(); });
}

void PeopleController::Update() {
    if (!isPerson || !isPersonStoped || blockingCollider == nullptr) return;
    if (isKnockDown) return;
    const Vec3 centre = Position() + blockingCollider->Center();
    const Vec3 half = blockingCollider->Size() * 0.5f;
    // Tested each frame while the walk is held. Clearing isPersonStoped after the resume makes it
    // happen once per stop.
    if (engine::Physics::CheckBox(centre, half, Rotation(), engine::LayerMask::Of(CAR_LAYER))) {
        return;
    }
    engine::Log::Info("update physics no block");
    GoOnPersonMove();
    isPersonStoped = false;
}

void PeopleController::StopWalk() {
    // Killed rather than paused: a held move would never end, and the walk waiting for it
    // would never see that it was stopped.
    if (personMove) personMove->Kill();
    personMove = nullptr;
    // Removed, not only stopped: Init registers a new walk every time the pooled pedestrian is
    // placed, and a stopped one would stay registered (with its state object) for ever.
    if (_id >= 0) Brenvale::FrameTaskMgr::Instance()->RemoveExecute(_id);
    // Marks that no walk is registered; GoOnPersonMove then returns without touching the manager.
    _id = -1;
}

void PeopleController::Disable() {
    IsTilting = false;
    if (isPerson) {
        if (transAnimator) transAnimator->SetEnabled(true);
        isPersonStoped = false;
        isKnockDown = false;
        StopWalk();
        wayPos.clear();
    }
    StopAllFrameTasks();
}

void PeopleController::OnDestroy() {
    // The tween moves this transform, so it must not outlive it. The routine holds a Ref and ends
    // by itself when it next runs and finds it empty.
    if (_id >= 0 && personMove) personMove->Kill();
}
