// MovableController.cpp: a car of the level - placed on its cells, driven along its axis by a
// swipe, what each contact does (a car, an obstacle, a pedestrian struck, a road reached), the
// exit route along the roads, and the tints, flashes and bounces that show it.
//
// Index of this file (each section of the body opens with the same marker line):
// [SECTION] Local constants and helpers
// [SECTION] Shader properties
// [SECTION] Life
// [SECTION] Pose
// [SECTION] Placement and swipes
// [SECTION] Driving
// [SECTION] Contacts
// [SECTION] Exit route
// [SECTION] Effects

#include "game/play/MovableController.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/GameAudioController.h"
#include "game/core/Tween.h"
#include "game/core/TweenExtensions.h"
#include "game/model/GridPlacement.h"
#include "game/model/Level.h"
#include "game/play/EnvironmentController.h"
#include "game/play/GameState.h"
#include "game/play/LevelController.h"
#include "game/play/LevelPoolHandler.h"
#include "game/play/ObstacleController.h"
#include "game/play/PeopleController.h"
#include "game/play/StruckTilt.h"
#include "game/play/TrafficCues.h"
#include "kit/pool/Pool.h"
#include "kit/tween/Ease.h"

// [SECTION] Local constants and helpers -----------------------------------------------------------

namespace {

using engine::Vec3;

// OnCollisionEnter tells obstacles from everything else by this layer alone, so objects with an
// ObstacleController have to sit on it to react.
constexpr int OBSTACLE_LAYER = 9;
// Seconds for one half of the swipe flash: 0.2 up and 0.2 down, 0.4 in all.
constexpr float SHINE_HALF = 0.2f;
constexpr float SHINE_PEAK = 0.4f;
constexpr float TINT_SECONDS = 1.0f;
constexpr float LURCH_DISTANCE = 0.3f;
constexpr float LURCH_HALF = 0.15f;
// Distance at which MoveToTarget counts as arrived. MoveTowards lands exactly on the target, so
// this only absorbs rounding.
constexpr float ARRIVED = 0.001f;
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

// Pedestrian skins whose models fall by themselves; the others throw the car back.
bool SkinFallsAlone(int index) {
    return index == 1 || index == 2 || index == 5 || index == 6 || index == 7;
}

// Never passes the target: from 0 towards 1, a step of 0.4 gives 0.4 and a step of 1.5 gives
// exactly 1. The zero-length test keeps the division below from producing NaN.
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 d = to - from;
    const float length = glm::length(d);
    if (length <= maxStep || length == 0.0f) return to;
    return from + d / length * maxStep;
}

const Level* CurrentLevel() {
    return LevelController::CurrentLevel();
}

}  // namespace

// [SECTION] Shader properties ---------------------------------------------------------------------

int MovableController::AlbedoId() {
    // The id is fetched at the first call, not during static initialisation, and then kept. The
    // other three ids work the same way.
    static const int id = engine::shader_property::Albedo();
    return id;
}

int MovableController::TintId() {
    static const int id = engine::shader_property::Tint();
    return id;
}

int MovableController::SwappableColorId() {
    static const int id = engine::shader_property::SwappableColor();
    return id;
}

int MovableController::GrayscaleIntensityId() {
    static const int id = engine::shader_property::GrayscaleIntensity();
    return id;
}

// [SECTION] Life ----------------------------------------------------------------------------------

void MovableController::Awake() {
    propertyBlock = engine::MaterialPropertyBlock();
    IsInteractable = true;
}

void MovableController::Start() {
    rb = GetComponent<engine::Rigidbody>();
    IsWaitingForOtherCarToPass = false;
    isCollisionMovement = false;
    IsTilting = false;
}

void MovableController::CaptureRestPose() {
    // Captures once per object. Init calls this on each reuse, and a later capture could record a
    // tilted or thrown body as the rest pose.
    if (restCaptured_) return;
    restCaptured_ = true;
    if (animatorCar) {
        animatorRestPosition_ = animatorCar->LocalPosition();
        animatorRestRotation_ = animatorCar->LocalRotation();
    }
    if (collidablePart) {
        partRestPosition_ = collidablePart->LocalPosition();
        partRestRotation_ = collidablePart->LocalRotation();
    }
}

void MovableController::ResetRestPose() {
    // Without a capture the stored poses hold nothing taken from the model, so nothing is written
    // back.
    if (!restCaptured_) return;
    if (collidablePart) {
        collidablePart->SetLocalPosition(partRestPosition_);
        collidablePart->SetLocalRotation(partRestRotation_);
    }
    if (animatorCar) {
        animatorCar->SetLocalPosition(animatorRestPosition_);
        animatorCar->SetLocalRotation(animatorRestRotation_);
    }
}

// [SECTION] Pose ----------------------------------------------------------------------------------

engine::Vec3 MovableController::Position() const {
    return GetTransform()->Position();
}

void MovableController::SetPosition(const engine::Vec3& position) {
    GetTransform()->SetPosition(position);
}

engine::Vec3 MovableController::Euler() const {
    return GetTransform()->EulerAngles();
}

void MovableController::SetEuler(const engine::Vec3& degrees) {
    GetTransform()->SetEulerAngles(degrees);
}

engine::Quat MovableController::Rotation() const {
    return GetTransform()->Rotation();
}

void MovableController::SetRotation(const engine::Quat& rotation) {
    GetTransform()->SetRotation(rotation);
}

engine::Vec3 MovableController::Forward() const {
    return GetTransform()->Forward();
}

// The car's length in cells is size.y, whatever way it faces. Without a kind it is 0, and
// ForwardPosition and BackPosition both fall on Position().
int MovableController::Length() const {
    return Data.movableObject ? Data.movableObject->size.y : 0;
}

// Half the length from the centre: a car of length 3 has its front 1.5 units ahead along
// Forward().
engine::Vec3 MovableController::ForwardPosition() const {
    return Position() + Forward() * (static_cast<float>(Length()) * 0.5f);
}

engine::Vec3 MovableController::BackPosition() const {
    return Position() - Forward() * (static_cast<float>(Length()) * 0.5f);
}

// [SECTION] Placement and swipes ------------------------------------------------------------------

void MovableController::Init(const MovableObjectData& data) {
    // Must run before the car is used, so that the first Init sees the model untouched and Disable
    // has a pose to return to.
    CaptureRestPose();
    Data = data;
    const Level* level = CurrentLevel();
    const glm::ivec2 size = data.movableObject ? data.movableObject->size : glm::ivec2(1, 1);
    // Place sets the transform and returns the reference point kept in `offset`; OnCollisionEnter
    // later measures whole cells from it. Without a level the grid height is taken as 0.
    offset = GridPlacement::Place(*GetTransform(), size, data.position, data.angle,
                                  level ? level->size.y : 0);
    speed = 0.0f;
    isMoving = false;
    IsInteractable = true;
    movementDirection = Vec3(0.0f);
    // The running fade is stopped before the grey is cleared; otherwise its next frame would write
    // its own value over the 0.
    if (tint_) StopFrameTask(tint_);
    SetGrayscale(0.0f);
    isCollisionMovement = false;
    finishSnap = FinishSnap{};
    // A pooled car may come back from any state; nothing of an earlier level carries over.
    IsFinishing = false;
    IsWaitingForOtherCarToPass = false;
    justOnRoad = false;
    Road = nullptr;
}

// Starts a drive from a swipe. It is refused while the car drives or bounces, so one swipe is one
// move and counts once in LevelController::swipes. Moving the car is left to FixedUpdate, which
// reads the direction and flags set here.
void MovableController::TryMove(engine::Vec2 delta) {
    if (isMoving || isCollisionMovement) return;
    // Remainder with the sign of the dividend, as the level data's angles may be negative.
    const bool alongX = Data.angle % 180 != 0;
    // The car keeps to its own axis and ignores the other swipe component. With angle -90 the
    // remainder is -90, not 0, so the car runs along x and delta.x decides.
    const Vec3 axis = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    const float deciding = alongX ? delta.x : delta.y;
    // The travel is opposite in sign to the swipe delta: a positive delta.x on an x-axis car gives
    // (-1, 0, 0). A deciding component of exactly 0 goes the positive way.
    movementDirection = deciding > 0.0f ? -axis : axis;
    // Direction and Forward() either agree or are opposed; when they differ the car is reversing,
    // which later picks the exit turn and the side of the hit particle.
    isMovingBackwards = !engine::math::Approximately(movementDirection, Forward());
    isMoving = true;
    speed = 0.0f;
    ++LevelController::swipes;
    StartFrameTask(Shine());
    GameAudioController::VibrateShort();
}

void MovableController::SetInteractable(bool interactable) {
    // Returning on an unchanged value keeps repeated calls from restarting the one-second fade.
    if (interactable == IsInteractable) return;
    IsInteractable = interactable;
    // A newer fade takes over from one still running.
    if (tint_) StopFrameTask(tint_);
    tint_ = StartFrameTask(ChangeTint(interactable));
}

// Clears the state of a car leaving play. Speed, movementDirection and Road are not touched here;
// Init resets them on the next use.
void MovableController::Disable() {
    IsFinishing = false;
    isMoving = false;
    justOnRoad = false;
    isCollisionMovement = false;
    IsTilting = false;
    IsWaitingForOtherCarToPass = false;
    leftTime = REACTION_WINDOW;
    // ThrowCarFinishAnimationEvent switches the animator off at the end of a throw, so it is
    // switched on again for the next use.
    if (carAnimator) carAnimator->SetEnabled(true);
    // The thrown animation and a tilt cut short leave the body turned; a pooled car comes
    // back upright.
    ResetRestPose();
    StopAllFrameTasks();
}

void MovableController::Collide(engine::Vec3 direction) {
    // Set before the task starts, because OnCollisionEnter skips cars that are already tilting and
    // a second contact must not begin another tilt.
    IsTilting = true;
    ShowEmojiOnce(EmojiType::Hit);
    const float yaw = Euler().y;
    const float a = (yaw == 90.0f || yaw == 270.0f) ? 1.0f : -1.0f;
    const float b = (yaw == 180.0f || yaw == 0.0f) ? 1.0f : -1.0f;
    // The strike direction's x and z swap places to become tilt axes, with signs chosen by yaw. At
    // yaw 0, a hit along (0, 0, 1) gives (-1, 0); at yaw 90, a hit along (1, 0, 0) gives (0, -1).
    StartFrameTask(Collision(a * direction.z, b * direction.x));
}

void MovableController::ThrowCarFinishAnimationEvent() {
    if (carAnimator) carAnimator->SetEnabled(false);
}

void MovableController::ShowEmojiOnce(EmojiType type) {
    // The gate is reopened by FixedUpdate when leftTime runs out, and by nothing in ShowEmojiOnce
    // itself.
    if (emojiShow) return;
    TrafficCues::ShowEmoji(GetGameObject(), type);
    emojiShow = true;
}

// Tint, albedo and grayscale share one propertyBlock. Each setter changes its own property and
// sends the whole block, so the effects can run together without erasing one another.
void MovableController::ApplyPropertyBlock() {
    if (movableRenderer) movableRenderer->SetPropertyBlock(propertyBlock);
}

void MovableController::SetHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    const float k = hovered ? HOVER_TINT : 1.0f;
    propertyBlock.SetColor(TintId(), engine::Color(k, k, k, 1.0f));
    ApplyPropertyBlock();
}

void MovableController::SetGrayscale(float value) {
    propertyBlock.SetFloat(GrayscaleIntensityId(), value);
    ApplyPropertyBlock();
}

// [SECTION] Driving -------------------------------------------------------------------------------

void MovableController::FixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    // The window runs on all the time and is not restarted by an emoji. With a window of 1 s, an
    // emoji shown 0.9 s into it can be followed by another 0.1 s later.
    leftTime -= dt;
    if (leftTime <= 0.0f) {
        emojiShow = false;
        leftTime = REACTION_WINDOW;
    }
    if (!isMoving) return;
    // Speed keeps growing during an exit, even though this method no longer moves the car then:
    // MoveToTarget and the turns take their pace from it.
    if (speed < maxSpeed)
        speed = std::min(speed + acceleration * engine::Time::FixedDeltaTime(), maxSpeed);
    // While a car exits or bounces, its frame tasks set the position; adding the drive here would
    // make two writers fight over it.
    if (IsFinishing || isCollisionMovement) return;
    SetPosition(Position() + movementDirection * speed * dt);
}

// [SECTION] Contacts ------------------------------------------------------------------------------

void MovableController::OnCollisionEnter(const engine::Collision& collision) {
    // Parked or exiting cars, and cars not at full scale, cause no contact effects of their own.
    // In a crash, the moving car's callback is the one that does the work.
    if (IsFinishing || GetTransform()->LocalScale() != Vec3(1.0f) || !isMoving) return;
    engine::GameObject* other = collision.gameObject;
    if (other == nullptr) return;
    const bool obstacle = other->Layer() == OBSTACLE_LAYER;
    if (obstacle) {
        if (auto* o = other->GetComponent<ObstacleController>(); o && !o->IsTilting) {
            o->Collide(movementDirection);
        }
    } else if (collision.collider == nullptr ||
               !collision.collider->GetGameObject()->CompareTag("WorldSpaceButton")) {
        // Only a standing car is tilted. A struck car that is itself moving goes through its own
        // OnCollisionEnter.
        if (auto* car = other->GetComponent<MovableController>();
            car && !car->IsTilting && !car->isMoving) {
            car->Collide(movementDirection);
        }
    }
    if (isCollisionMovement) return;  // one bounce per move

    if (obstacle) {
        GameAudioController::PlaySound(&AudioConfig::obstacleHitAudioClip, 1.0f, 1.0f);
        ShowEmojiOnce(EmojiType::Hit);
    } else {
        if (hitParticle) {
            engine::Transform* t = hitParticle->GetTransform();
            Vec3 p = t->LocalPosition();
            // Moves the particle to the leading end: the back when reversing, the front otherwise.
            // Using abs makes the result independent of the side left by the previous hit.
            p.z = isMovingBackwards ? -std::abs(p.z) : std::abs(p.z);
            t->SetLocalPosition(p);
        }
        ShowEmojiOnce(EmojiType::Hit);
        if (hitParticle) hitParticle->Play(true);
        GameAudioController::PlayHornShortAudio();
    }

    if (rb) rb->SetVelocity(Vec3(0.0f));
    engine::Ref<MovableController> self(this);
    // isMoving is cleared one physics step later, so other contacts reported in this same step
    // still pass the guard at the top. The Ref covers a car destroyed before the callback runs.
    Brenvale::Tween::NextFrame(
        [self] {
            if (self) self->isMoving = false;
        },
        1, false, Brenvale::TweenType::PhysicsStep);

    // Back onto the grid: a third of a cell taken off against the direction, so a car that
    // travelled less than about five sixths of a cell returns to where it started.
    const Vec3 p = Position();
    // Moving along +x, a car 0.8 cells out gives 0.8 - 0.33 = 0.47, which rounds to 0; at 1.9
    // cells it gives 1.57 and rounds to 2. On the other axis the direction term is 0. Height goes
    // back to offset.y.
    SetPosition(
        {offset.x + engine::math::RoundHalfEven(p.x - offset.x - movementDirection.x / 3.0f),
         offset.y,
         offset.z + engine::math::RoundHalfEven(p.z - offset.z - movementDirection.z / 3.0f)});
    // Set before the task starts, since it blocks new swipes, a second bounce and entry to a road
    // until CollisionMovement ends.
    isCollisionMovement = true;
    StartFrameTask(CollisionMovement());
    GameAudioController::VibrateShort();
}

// Any trigger not tagged "People" is taken as a road, so another kind of trigger volume needs its
// own case ahead of EnterRoad.
void MovableController::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject()->CompareTag("People")) {
        StrikePedestrian(other);
        return;
    }
    EnterRoad(other);
}

void MovableController::StrikePedestrian(engine::Collider& other) {
    engine::GameObject* object = other.GetGameObject();
    auto* person = object->GetComponent<PeopleController>();
    if (person == nullptr) person = object->GetComponentInParent<PeopleController>();
    if (person == nullptr) return;
    // A pedestrian walking into a parked car stops there too.
    person->StopPersonMove();
    // Past this point the level is lost. A standing car, or one waiting its turn at the exit, has
    // stopped the pedestrian and does no more.
    if (!isMoving || IsWaitingForOtherCarToPass) return;

    GameAudioController::PlaySound(&AudioConfig::blood, 1.0f, 1.0f);
    person->KnockDown(movementDirection);

    engine::GameObject* body = person->GetGameObject();
    // The skin is the index of the first active child. With none active it stays -1, which counts
    // as a skin that does not fall alone, so the car is thrown.
    int skin = -1;
    for (int i = 0; i < body->ChildCount(); ++i) {
        if (body->Child(i)->ActiveSelf()) {
            skin = i;
            break;
        }
    }
    if (!SkinFallsAlone(skin)) {
        engine::GameObject* self = GetGameObject();
        carAnimator =
            self->ChildCount() > 0 ? self->Child(0)->GetComponent<engine::Animator>() : nullptr;
        if (carAnimator) {
            const Vec3 forward = Forward();
            const auto whole = [](float v) { return static_cast<int>(v); };
            const int mx = whole(movementDirection.x), fx = whole(forward.x);
            const int mz = whole(movementDirection.z), fz = whole(forward.z);
            const bool alongForward =
                (std::abs(mx) == 1 && mx == fx) || (std::abs(mz) == 1 && mz == fz);
            carAnimator->SetTrigger(alongForward ? "Front" : "Back");
        }
    }

    GameState::canReSetLevel = false;
    // Clearing isMoving stops the drive in FixedUpdate, and stopping the tasks ends a flash or
    // fade that might still be running.
    isMoving = false;
    StopAllFrameTasks();
    GameState::LevelFailed = true;
    PeopleController::DelayFailed();
    GameAudioController::VibrateShort();
}

// [SECTION] Exit route ----------------------------------------------------------------------------

int MovableController::RoadNumber(const engine::Transform& road) {
    const engine::GameObject* parent = road.GetGameObject()->Parent();
    if (parent == nullptr) return 4;
    const char* named[] = {"LeftOutRoad", "BottomRoad", "RightRoad"};
    for (int i = 0; i < 3; ++i) {
        const engine::GameObject* child = parent->FindChild(named[i]);
        if (child != nullptr && child->GetTransform() == &road) return i + 1;
    }
    return 4;
}

// The point on the level's edge straight ahead in the direction of travel, at height 0. On a level
// 6 wide and 8 high, a car at x = 2 heading +z goes to (2, 0, 8); in reverse it goes REVERSE_EXTRA
// farther, which leaves room for the backing turn.
engine::Vec3 MovableController::EdgePoint(engine::Vec3 position, engine::Vec3 direction,
                                          bool backwards, int width, int height) {
    const float extra = backwards ? REVERSE_EXTRA : 0.0f;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (direction.z > 0.5f) return {position.x, 0.0f, h + extra};
    if (direction.z < -0.5f) return {position.x, 0.0f, -extra};
    if (direction.x > 0.5f) return {w + extra, 0.0f, position.z};
    return {-extra, 0.0f, position.z};
}

void MovableController::EnterRoad(engine::Collider& road) {
    if (!isMoving || IsFinishing || isCollisionMovement) return;
    // Set first: it takes the position over from FixedUpdate and makes later road triggers return
    // at the guard.
    IsFinishing = true;
    Road = road.GetTransform();
    const int n = RoadNumber(*Road);

    if (Brenvale::Pool* pool = LevelPoolHandler::particlePool) {
        if (engine::GameObject* exhaust = pool->GetPooledObject(true)) {
            exhaust->SetParent(GetGameObject(), false);
            exhaust->GetTransform()->SetLocalPosition(Vec3(0.0f));
            exhaust->GetTransform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
            exhaustObject_ = exhaust;
            exhaustParticle = exhaust->GetComponentInChildren<engine::ParticleSystem>(true);
        }
    }
    // Road numbers start at 1 and EndPos at 0, hence n - 1.
    StartFrameTask(MoveToFinish(EnvironmentController::EndPos[static_cast<size_t>(n - 1)], n));
    GameAudioController::PlaySound(&AudioConfig::drivingAwayAudioClip, 1.0f, 1.0f);
}

engine::Task MovableController::MoveToFinish(engine::Vec3 finishPosition, int leftMove) {
    finishSnap = FinishSnap{FinishStage::WAITING, Position(), Euler(), finishPosition, leftMove};
    co_await MoveToFinish(finishSnap);
}

// Runs the whole exit: wait for a gap, drive to the edge, then turn and drive leg by leg. Entering
// at road 3 goes through legs 2, 1 and 0, that is right, bottom and left, with a turn before each
// and one after the last. finishSnap records stage, pose and remaining legs as it goes.
engine::Task MovableController::MoveToFinish(FinishSnap snap) {
    finishSnap = snap;
    co_await IsOtherFinishingMovableClose();

    if (exhaustParticle) exhaustParticle->Play(true);
    finishSnap.stage = FinishStage::MOVING_IN_PARKING;
    finishSnap.position = Position();
    finishSnap.euler = Euler();
    const Level* level = CurrentLevel();
    const glm::ivec2 size = level ? level->size : glm::ivec2(0, 0);
    co_await MoveToTarget(
        EdgePoint(Position(), movementDirection, isMovingBackwards, size.x, size.y), false);

    for (;;) {
        finishSnap.stage = FinishStage::ROTATING;
        finishSnap.position = Position();
        finishSnap.euler = Euler();
        if (isMovingBackwards) {
            co_await BeckwardsCircle();
        } else {
            co_await MoveInCircle();
        }
        if (!justOnRoad) {
            TrafficCues::ShowEmoji(GetGameObject(), EmojiType::OnTheRoad);
            justOnRoad = true;
            emojiShow = true;
        }
        // Reversing applies to the first turn alone; from here on the car faces the way it drives.
        isMovingBackwards = false;
        finishSnap.leftMoveTimes -= 1;

        // The count drops below zero after the turn that follows leg 0, so that last turn is still
        // played before the car is removed.
        if (finishSnap.leftMoveTimes < 0) {
            if (exhaustObject_) exhaustObject_->SetActive(false);
            // Held locally before the removal, so the stop below does not depend on what the
            // removal does to the car's own reference.
            engine::Ref<engine::ParticleSystem> exhaust = exhaustParticle;
            // Removes this car from the level; that stops this task at its next wait.
            LevelController::MovableFinished(this);
            if (exhaust) exhaust->Stop(true);
            IsFinishing = false;
            co_return;
        }

        finishSnap.stage = FinishStage::FINISHING;
        finishSnap.position = Position();
        finishSnap.euler = Euler();
        const int k = finishSnap.leftMoveTimes;
        if (EnvironmentController* env = LevelController::Environment()) {
            engine::Transform* roads[] = {env->leftOutRoad, env->bottomRoad, env->rightRoad,
                                          env->topRoad};
            Road = roads[k];
        }
        co_await MoveToTarget(EnvironmentController::EndPos[static_cast<size_t>(k)], k == 0);
    }
}

engine::Task MovableController::IsOtherFinishingMovableClose() {
    for (;;) {
        if (!LevelController::IsOtherFinishingMovableClose(*this)) {
            IsWaitingForOtherCarToPass = false;
            co_return;
        }
        // While this is set, StrikePedestrian stops a pedestrian who touches the car but does not
        // fail the level.
        IsWaitingForOtherCarToPass = true;
        if (collidablePart) {
            // The rest position is read again on each round, so WAIT_STEP has to outlast the 0.3 s
            // lurch; a shorter wait would take a half-finished lurch as rest and let the body
            // creep.
            const Vec3 rest = collidablePart->LocalPosition();
            const Vec3 lurch =
                rest + Vec3(0.0f, 0.0f, isMovingBackwards ? -LURCH_DISTANCE : LURCH_DISTANCE);
            // The part may be gone when the first half completes, so the callback tests a Ref
            // rather than keeping the raw pointer.
            engine::Ref<engine::Transform> part(collidablePart);
            Brenvale::LocalMoveTo(collidablePart, lurch, LURCH_HALF)
                ->SetEasing(Brenvale::Ease::Type::QuadOut)
                ->OnComplete([part, rest] {
                    if (part) {
                        Brenvale::LocalMoveTo(part.Get(), rest, LURCH_HALF)
                            ->SetEasing(Brenvale::Ease::Type::SineInOut);
                    }
                });
        }
        GameAudioController::PlayHornShortAudio();
        ShowEmojiOnce(EmojiType::Wait);
        co_await engine::Seconds{WAIT_STEP};
    }
}

engine::Task MovableController::MoveToTarget(engine::Vec3 target, bool /*final*/) {
    // The distance includes height, so the car also settles to the target's y. Speed is read anew
    // each frame, and the car keeps accelerating along the leg.
    while (glm::distance(Position(), target) > ARRIVED) {
        co_await engine::NextFrame{};
        SetPosition(MoveTowards(Position(), target, speed * engine::Time::DeltaTime()));
    }
}

engine::Task MovableController::MoveInCircle() {
    const float theta = Euler().y;
    // Speed is fixed for the whole turn, and the floor of 0.01 prevents a division by zero. At
    // speed 5 the turn takes about 0.785 s, at about 114.6 degrees per second.
    const float v = std::max(speed, 0.01f);
    const float duration = 3.926991f / v;  // a quarter circle of radius 2.5
    const float omega = 90.0f / duration;
    // The centre lies to the car's right. At yaw 0 it is TURN_RADIUS along +x, and the car ends
    // one radius on in both x and z, facing +x. The arc length in `duration` has to change
    // together with TURN_RADIUS.
    const Vec3 centre =
        Position() + TURN_RADIUS * Vec3(std::cos(theta * DEG), 0.0f, -std::sin(theta * DEG));
    const auto place = [&](float alpha) {
        SetPosition(centre + TURN_RADIUS * Vec3(std::cos((alpha + 180.0f) * DEG), 0.0f,
                                                std::sin(alpha * DEG)));
        SetEuler({0.0f, alpha, 0.0f});
    };
    float t = 0.0f;
    for (;;) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        if (t >= duration) break;
        place(theta + omega * t);
    }
    // The last step is placed exactly, so frame timing leaves no error in heading for the next
    // leg.
    place(theta + 90.0f);
}

// A two-part turn for a car that came out backwards: it backs through 45 degrees, then drives
// forwards through another 45. The yaw falls by 90 in all, which leaves the car facing the same
// way as one that drove out forwards in that direction and used MoveInCircle.
engine::Task MovableController::BeckwardsCircle() {
    constexpr float A = REVERSE_TURN_ACCELERATION;
    const float v0 = std::max(speed, 0.01f);
    const float duration = v0 / A;
    const float arc = 0.5f * A * duration * duration;
    // The radius follows from the braking distance so that the stop falls at 45 degrees. With v0 =
    // 6 and A = 3, duration is 2 s, arc is 6 and r is about 7.64; a faster car swings wider.
    const float r = arc * 4.0f / std::numbers::pi_v<float>;  // the arc is 45 degrees
    const float theta0 = Euler().y * DEG;
    const Vec3 c1 = Position() + r * Vec3(std::cos(theta0), 0.0f, -std::sin(theta0));

    // Still reversing, braking to a stop.
    const auto placeFirst = [&](float phi) {
        SetPosition(c1 + r * Vec3(std::cos(phi + std::numbers::pi_v<float>), 0.0f, std::sin(phi)));
        SetEuler({0.0f, phi / DEG, 0.0f});
    };
    float t = 0.0f;
    for (;;) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        if (t >= duration) break;
        placeFirst(theta0 - (speed * t - 0.5f * A * t * t) / r);
    }
    const float phi1 = theta0 - arc / r;
    // The end of the first arc is set exactly before c2 is computed from Position(); in the other
    // order the second arc would start from a slightly wrong place.
    placeFirst(phi1);
    // The second centre is on the car's other side, so the yaw goes on falling although the car
    // now drives forwards.
    const Vec3 c2 = Position() + r * Vec3(-std::cos(phi1), 0.0f, std::sin(phi1));

    // Forwards again, speeding up from rest.
    const auto placeSecond = [&](float psi) {
        SetPosition(c2 + r * Vec3(std::cos(psi), 0.0f, std::sin(psi + std::numbers::pi_v<float>)));
        SetEuler({0.0f, psi / DEG, 0.0f});
    };
    t = 0.0f;
    for (;;) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        if (t >= duration) break;
        placeSecond(phi1 - 0.5f * A * t * t / r);
    }
    placeSecond(phi1 - arc / r);
}

// [SECTION] Effects -------------------------------------------------------------------------------

engine::Task MovableController::FadeAlbedo(engine::Color from, engine::Color to, int ease) {
    const auto curve = Vantor::Ease::GetFunction(static_cast<Vantor::Ease::Type>(ease));
    float elapsed = 0.0f;
    // The loop ends without writing `to` itself, so a caller that needs the exact end colour has
    // to set it, as Shine does.
    while (elapsed < SHINE_HALF) {
        const float f = curve(elapsed / SHINE_HALF);
        propertyBlock.SetColor(
            AlbedoId(), engine::Color(from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f,
                                      from.b + (to.b - from.b) * f, from.a + (to.a - from.a) * f));
        ApplyPropertyBlock();
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
}

engine::Task MovableController::Shine() {
    const engine::Color peak(SHINE_PEAK, SHINE_PEAK, SHINE_PEAK, SHINE_PEAK);
    const engine::Color none(0, 0, 0, 0);
    co_await FadeAlbedo(none, peak, static_cast<int>(Vantor::Ease::Type::SineOut));
    co_await FadeAlbedo(peak, none, static_cast<int>(Vantor::Ease::Type::SineIn));
    propertyBlock.SetColor(AlbedoId(), none);
    ApplyPropertyBlock();
}

engine::Task MovableController::ChangeTint(bool interactable) {
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::DeltaTime();
        const float f = std::min(elapsed / TINT_SECONDS, 1.0f);
        // Grey runs from 1 to 0 when the car becomes interactable and from 0 to 1 when it stops
        // being so. f is capped at 1, so the final value is exact whatever the frame length.
        SetGrayscale(interactable ? 1.0f - f : f);
        if (elapsed >= TINT_SECONDS) co_return;
        co_await engine::NextFrame{};
    }
}

// Nudges the snapped car BOUNCE_DISTANCE on towards what it hit and brings it back, in two halves
// of BOUNCE_HALF seconds.
engine::Task MovableController::CollisionMovement() {
    const Vec3 snapped = Position();
    const Vec3 far = snapped + movementDirection * BOUNCE_DISTANCE;
    float elapsed = 0.0f;
    while (elapsed < BOUNCE_HALF) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
        SetPosition(snapped + (far - snapped) * (elapsed / BOUNCE_HALF));
    }
    // The last outward frame may overshoot: a ratio of 1.1 puts the car at 1.1 times the distance.
    // The return starts from the place actually reached, so there is no jump.
    const Vec3 reached = Position();
    elapsed = 0.0f;
    for (;;) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
        if (elapsed >= BOUNCE_HALF) break;
        SetPosition(reached + (snapped - reached) * (elapsed / BOUNCE_HALF));
    }
    // Ends exactly on the grid cell before the flag is cleared; the next swipe is accepted from
    // then on and must start from a whole cell.
    SetPosition(snapped);
    isCollisionMovement = false;
}

engine::Task MovableController::Collision(float xRotation, float zRotation) {
    // Turns the tilt axes by the car's yaw plus 90 degrees, to go with the 90-degree base rotation
    // passed to Play. Play also receives the address of IsTilting, so the car must outlive the
    // task.
    const Vec3 v = engine::math::RotateYaw(Vec3(xRotation, 0.0f, zRotation), Euler().y + 90.0f);
    co_await StruckTilt::Play(collidablePart, Vec3(0.0f, 90.0f, 0.0f), v, &IsTilting);
}
