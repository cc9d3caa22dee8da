// MovableController: the component on every car of a level: its place on the grid, the move a
// swipe starts (speeding up along its own axis until something stops it), what each kind of
// contact does, the bounce back onto the grid, the tilt of a struck car, the flash and the
// grey-out, and the exit route along the roads once it has driven out of the park.
//
// Sections: tuning and parts - state - placement and swipes - contacts - exit route - frame
// tasks - engine hooks.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/model/MovableObjectData.h"
#include "game/play/EmojiType.h"
#include "game/play/FinishSnap.h"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

class MovableController : public engine::Component {
public:
    // ---- tuning and parts (set by the car's object template) -------------------------------
    float acceleration = 120.0f;                          // units/s^2 while moving
    float maxSpeed = 28.0f;                               // units/s
    engine::MeshRenderer* movableRenderer = nullptr;      // the body; takes the shader overrides
    engine::Transform* collidablePart = nullptr;          // the visual body that tilts and lurches
    engine::Transform* animatorCar = nullptr;             // moved by the thrown-car animation
    engine::Ref<engine::ParticleSystem> exhaustParticle;  // attached on reaching a road
    engine::ParticleSystem* hitParticle = nullptr;        // bump at a bumper on car contacts

    // ---- state -----------------------------------------------------------------------------
    float speed = 0.0f;
    engine::Vec3 offset{0.0f};             // half the footprint turned by the yaw
    engine::Vec3 movementDirection{0.0f};  // (+-1, 0, 0) or (0, 0, +-1) while moving
    engine::Rigidbody* rb = nullptr;
    engine::Animator* carAnimator = nullptr;  // looked up when a pedestrian is struck
    bool isMoving = false;  // a swipe move is under way (also along the exit route)
    bool isMovingBackwards = false;
    bool isCollisionMovement = false;  // the bounce back is playing
    bool IsTilting = false;
    bool IsWaitingForOtherCarToPass = false;
    bool IsInteractable = true;
    engine::Transform* Road = nullptr;  // the road the car drives out on, once it reached one
    bool IsFinishing = false;           // on its exit route
    MovableObjectData Data;             // the level record of this car
    FinishSnap finishSnap;
    engine::MaterialPropertyBlock propertyBlock;
    bool hovered_ = false;
    bool emojiShow = false;  // a bubble was shown in the current reaction window
    float leftTime = REACTION_WINDOW;
    bool justOnRoad = false;  // the OnTheRoad bubble of this exit was shown

    static constexpr float REACTION_WINDOW = 4.0f;  // seconds; one bubble per window
    static constexpr float BOUNCE_HALF = 0.075f;    // seconds per half of the bounce
    static constexpr float BOUNCE_DISTANCE = 0.3f;
    static constexpr float TURN_RADIUS = 2.5f;
    static constexpr float REVERSE_EXTRA = 2.5f;  // a reversing car backs this far past the edge
    static constexpr float REVERSE_TURN_ACCELERATION = 400.0f;
    static constexpr float WAIT_STEP = 0.5f;  // seconds between two looks at the road

    // Shader property ids of the car body.
    static int AlbedoId();
    static int TintId();
    static int SwappableColorId();
    static int GrayscaleIntensityId();

    // ---- placement and swipes --------------------------------------------------------------
    // Places a pooled car on its starting cell of the current level and resets it to rest.
    void Init(const MovableObjectData& data);
    // Starts a move from a swipe (press minus current position, pixels): along the car's own
    // axis, towards negative world x or z when the deciding component is positive. Ignored while
    // the car moves or bounces.
    void TryMove(engine::Vec2 delta);
    // Whether the car accepts swipes; fades the grey-out over a second.
    void SetInteractable(bool interactable);
    // The mouse is over this car and it could be swiped: its paint lifts a little.
    void SetHovered(bool hovered);
    bool Hovered() const { return hovered_; }
    static constexpr float HOVER_TINT = 1.22f;

    // Resets the car before it goes back to its pool (or when it has left the level).
    void Disable();
    // A moving car drove into this standing one: tilt away from it.
    void Collide(engine::Vec3 direction);
    // End of the thrown-car animation: the animated child stays where it was left.
    void ThrowCarFinishAnimationEvent();

    engine::Vec3 Position() const;
    void SetPosition(const engine::Vec3& position);
    engine::Vec3 Euler() const;  // degrees; y is the yaw, in [0, 360)
    void SetEuler(const engine::Vec3& degrees);
    engine::Quat Rotation() const;
    void SetRotation(const engine::Quat& rotation);
    engine::Vec3 Forward() const;
    // The two bumper points: centre +- forward axis x half the length.
    engine::Vec3 ForwardPosition() const;
    engine::Vec3 BackPosition() const;
    int Length() const;  // cells along the car

    // ---- frame tasks -----------------------------------------------------------------------
    engine::Task Shine();
    engine::Task ChangeTint(bool interactable);
    engine::Task CollisionMovement();
    engine::Task Collision(float xRotation, float zRotation);
    engine::Task MoveToFinish(engine::Vec3 finishPosition, int leftMove);
    engine::Task MoveToFinish(FinishSnap snap);
    engine::Task IsOtherFinishingMovableClose();
    engine::Task MoveToTarget(engine::Vec3 target, bool final);
    engine::Task MoveInCircle();
    engine::Task BeckwardsCircle();

    // Road number of a road trigger: 1 "LeftOutRoad", 2 "BottomRoad", 3 "RightRoad" (siblings
    // under the trigger's parent), 4 any other road (the top road).
    static int RoadNumber(const engine::Transform& road);
    // The point at the park's edge a car drives to before turning onto the road.
    static engine::Vec3 EdgePoint(engine::Vec3 position, engine::Vec3 direction, bool backwards,
                                  int width, int height);

    // ---- engine hooks ----------------------------------------------------------------------
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Task FadeAlbedo(engine::Color from, engine::Color to, int ease);
    void ApplyPropertyBlock();
    void SetGrayscale(float value);
    // Shows a bubble unless one was shown in this reaction window.
    void ShowEmojiOnce(EmojiType type);
    void StrikePedestrian(engine::Collider& other);
    void EnterRoad(engine::Collider& road);
    void CaptureRestPose();
    void ResetRestPose();

    engine::Ref<engine::GameObject> exhaustObject_;
    engine::TaskHandle tint_;
    bool restCaptured_ = false;
    engine::Vec3 animatorRestPosition_{0.0f};
    engine::Quat animatorRestRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 partRestPosition_{0.0f};
    engine::Quat partRestRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
