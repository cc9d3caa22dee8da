/*
 * Places an environment's ground pieces, borders, roads and parking areas around the level's grid.
 * LayoutFor works out the targets, which Init applies at once and NewLevelTransition slides to, so
 * both end in the same place. SetRoadLengths then fits the road surfaces, the left-out end point
 * and the barrier. The static EndPos is shared by all environments and holds world positions, so
 * it has to be refreshed after a road has moved. The pattern functions write to this environment's
 * material, and the reward functions pay through GameState.
 */
#include "game/play/EnvironmentController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/core/Tween.h"
#include "game/core/TweenExtensions.h"
#include "game/model/Level.h"
#include "game/play/FlowHooks.h"
#include "game/play/GameState.h"
#include "game/play/UIController.h"
#include "game/play/UITouchHandler.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/tween/Ease.h"

namespace {

using engine::Transform;
using engine::Vec3;
using engine::Vec4;

constexpr Brenvale::Ease::Type SLIDE_EASE = Brenvale::Ease::Type::SineInOut;

Vec3 WorldOf(const Transform* t) {
    return t ? t->Position() : Vec3(0.0f);
}

void SetLocalZ(Transform* t, float z) {
    if (t == nullptr) return;
    Vec3 p = t->LocalPosition();
    p.z = z;
    t->SetLocalPosition(p);
}

// The local position with the components a layout keeps taken from where the object stands.
Vec3 Kept(const Transform* t, const Vec3& wanted, bool keepX, bool keepZ) {
    // Borders hang on ground pieces, so the component across the side stays as the template set it
    // while the one along the side follows the grid. y comes from the wanted position.
    Vec3 p = wanted;
    if (t) {
        if (keepX) p.x = t->LocalPosition().x;
        if (keepZ) p.z = t->LocalPosition().z;
    }
    return p;
}

void SetPosition(Transform* t, const Vec3& p) {
    if (t) t->SetPosition(p);
}

void SetLocal(Transform* t, const Vec3& p, const Vec3& scale) {
    if (t == nullptr) return;
    t->SetLocalPosition(p);
    t->SetLocalScale(scale);
}

void SetWorldAndScale(Transform* t, const Vec3& p, const Vec3& scale) {
    if (t == nullptr) return;
    t->SetPosition(p);
    t->SetLocalScale(scale);
}

void SlideTo(Transform* t, const Vec3& p) {
    if (t) Brenvale::MoveTo(t, p, EnvironmentController::TRANSITION)->SetEasing(SLIDE_EASE);
}

void SlideLocal(Transform* t, const Vec3& p, const Vec3& scale) {
    if (t == nullptr) return;
    Brenvale::LocalMoveTo(t, p, EnvironmentController::TRANSITION)->SetEasing(SLIDE_EASE);
    Brenvale::ScaleTo(t, scale, EnvironmentController::TRANSITION)->SetEasing(SLIDE_EASE);
}

void SlideWorldAndScale(Transform* t, const Vec3& p, const Vec3& scale) {
    if (t == nullptr) return;
    Brenvale::MoveTo(t, p, EnvironmentController::TRANSITION)->SetEasing(SLIDE_EASE);
    Brenvale::ScaleTo(t, scale, EnvironmentController::TRANSITION)->SetEasing(SLIDE_EASE);
}

// A road surface child spans `length` world units from its road's origin (the road object is
// scaled ROAD_SCALE along its local z).
void SetSurfaceLength(Transform* surface, float length) {
    // The surface mesh is turned half round and reaches back from its own position to the road's
    // origin, so position and scale must be the same number. A length of 15.75 gives 15.75 / 150 =
    // 0.105 for both.
    if (surface == nullptr) return;
    const float z = length / EnvironmentController::ROAD_SCALE;
    Vec3 p = surface->LocalPosition();
    p.z = z;
    surface->SetLocalPosition(p);
    Vec3 s = surface->LocalScale();
    s.z = z;
    surface->SetLocalScale(s);
}

}  // namespace

int EnvironmentController::TILING_ID() {
    static const int id = engine::shader_property::Tiling();
    return id;
}

int EnvironmentController::BLEND_ID() {
    static const int id = engine::shader_property::BlendCoef();
    return id;
}

float EnvironmentController::MiddleParkingDepth(int rows) {
    return rows < 10 ? 0.04f : static_cast<float>(rows) - 9.5f + 0.04f;
}

EnvironmentController::Layout EnvironmentController::LayoutFor(const Level& level) const {
    const float s = static_cast<float>(level.size.x);
    const float t = static_cast<float>(level.size.y);
    Layout l;
    // The pieces stand 5 outside the grid and their borders 4.9 back towards it, which leaves each
    // kerb 0.1 outside: on the right, s + 5 - 4.9 = s + 0.1. The right and bottom pieces are
    // turned, yet t / 2 and s / 2 in their frames still land on the middle of the side.
    l.top = {0.0f, 0.0f, t + 5.0f};
    l.right = {s + 5.0f, 0.0f, t};
    l.bottom = {s, 0.0f, -5.0f};
    l.leftBorderPos = Kept(leftBorder, {0.0f, 0.0f, t / 2.0f}, true, false);
    l.rightBorderPos = Kept(rightBorder, {0.0f, 0.0f, t / 2.0f}, true, false);
    l.sideBorderScale = {t - 1.5f, 1.0f, 1.0f};
    l.topBorderPos = Kept(topBorder, {s / 2.0f, 0.0f, 0.0f}, false, true);
    l.bottomBorderPos = Kept(bottomBorder, {0.0f, 0.0f, s / 2.0f}, true, false);
    l.topBottomBorderScale = {s - 1.5f, 1.0f, 1.0f};
    l.topRoad = {-0.25f, 0.0f, t + 0.25f};
    l.rightRoad = {s + 0.25f, 0.0f, t + 0.25f};
    l.bottomRoad = {s + 0.25f, 0.0f, -0.25f};
    // With 12 rows the bottom area covers z -0.25 to 4.75, the middle one 4.73 to 7.27 and the top
    // one 7.25 to 12.25, so neighbours overlap by 0.02. The middle area lies 0.01 higher to keep
    // the overlapping faces from flickering.
    l.bottomParkingPos = {s + 0.25f, 0.0f, 4.75f};
    l.bottomParkingScale = {s + 0.5f, 1.0f, 5.0f};
    l.middleParkingPos = {-0.25f, 0.01f, 4.73f};
    l.middleParkingScale = {s + 0.5f, 1.0f, MiddleParkingDepth(level.size.y)};
    l.topParkingPos = {-0.25f, 0.0f, t - 5.0f + 0.25f};
    l.topParkingScale = {s + 0.5f, 1.0f, 5.0f};
    // The top road runs from x -0.25 to s + 0.25, where the right road stands, and the bottom road
    // runs back, so both are s + 0.5 long. For s = 10 that is 10.5 / 150 = 0.07.
    l.topEndZ = (s + 0.5f) / ROAD_SCALE;
    l.bottomEndZ = (s + 0.5f) / ROAD_SCALE;
    // The right road ends just above the bottom road's lane for every depth, so a car's corner
    // there lands on the bottom road (the 10-row minimum of the old layout would end it below
    // the bottom road on small parks).
    const float r = t - 9.5f + 0.05f;
    // r + 10 is t + 0.55, so from the road's start at t + 0.25 the end point lands at world z -0.3
    // whatever the depth. With 12 rows the value is 12.55 / 150, about 0.084.
    l.rightEndZ = (r + 10.0f) / ROAD_SCALE;
    l.tiling = Vec4(std::floor(s / 3.0f), 1.0f, 0.0f, 0.0f);
    return l;
}

void EnvironmentController::Init(const Level* level, bool clear) {
    if (level == nullptr) return;
    // The order matters: Apply moves three end points with their roads, SetRoadLengths moves the
    // left-out one, and only then can their world positions be read.
    Apply(LayoutFor(*level), clear);
    SetRoadLengths(*level);
    UpdateEndPositions();
}

void EnvironmentController::Apply(const Layout& l, bool clear) {
    SetPosition(topEnvironment, l.top);
    SetPosition(rightEnvironment, l.right);
    SetPosition(bottomEnvironment, l.bottom);
    SetLocal(leftBorder, l.leftBorderPos, l.sideBorderScale);
    SetLocal(rightBorder, l.rightBorderPos, l.sideBorderScale);
    SetLocal(topBorder, l.topBorderPos, l.topBottomBorderScale);
    SetLocal(bottomBorder, l.bottomBorderPos, l.topBottomBorderScale);
    SetPosition(topRoad, l.topRoad);
    SetPosition(rightRoad, l.rightRoad);
    SetPosition(bottomRoad, l.bottomRoad);
    SetWorldAndScale(bottomParking, l.bottomParkingPos, l.bottomParkingScale);
    SetWorldAndScale(middleParking, l.middleParkingPos, l.middleParkingScale);
    SetWorldAndScale(topParking, l.topParkingPos, l.topParkingScale);
    SetLocalZ(topRoadEndPoint, l.topEndZ);
    SetLocalZ(bottomRoadEndPoint, l.bottomEndZ);
    SetLocalZ(rightRoadEndPoint, l.rightEndZ);
    SetPattern(TILING_ID(), l.tiling);
    SetPattern(BLEND_ID(), Vec4(clear ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f));
}

// Takes effect at once, even while NewLevelTransition is still sliding the roads. A length of s +
// 5.75 is 5.25 more than the distance between the corners, enough to cross the 5 wide surface of
// the next road.
void EnvironmentController::SetRoadLengths(const Level& level) {
    const float s = static_cast<float>(level.size.x);
    const float t = static_cast<float>(level.size.y);
    // Each side's surface runs on through the corner it turns at.
    SetSurfaceLength(topRoadSurface, s + 5.75f);
    SetSurfaceLength(rightRoadSurface, t + 5.75f);
    SetSurfaceLength(bottomRoadSurface, s + 5.75f);
    // The left-out road is fixed; its end and the barrier move with the park's depth.
    if (leftOutRoad) {
        // The end point is local to the scaled road, so the road's origin is taken off before
        // dividing. With an origin of -0.25 and 12 rows, 40.25 / 150 is about 0.268, which puts
        // the end at world z 40.
        const float origin = leftOutRoad->Position().z;
        SetLocalZ(leftOutRoadEndPoint, (t + LEFT_OUT_END_BEYOND - origin) / ROAD_SCALE);
    }
    if (barrierPole) {
        Vec3 p = barrierPole->Position();
        p.z = t + BARRIER_BEYOND;
        barrierPole->SetPosition(p);
    }
}

void EnvironmentController::UpdateEndPositions() {
    EndPos = {WorldOf(leftOutRoadEndPoint), WorldOf(bottomRoadEndPoint), WorldOf(rightRoadEndPoint),
              WorldOf(topRoadEndPoint)};
}

void EnvironmentController::NewLevelTransition(const Level* level) {
    if (level == nullptr) return;
    const Layout l = LayoutFor(*level);
    // Until the roads have arrived their end points are where they stood.
    UpdateEndPositions();
    SlideTo(topEnvironment, l.top);
    SlideTo(rightEnvironment, l.right);
    SlideTo(bottomEnvironment, l.bottom);
    SlideLocal(leftBorder, l.leftBorderPos, l.sideBorderScale);
    SlideLocal(rightBorder, l.rightBorderPos, l.sideBorderScale);
    SlideLocal(topBorder, l.topBorderPos, l.topBottomBorderScale);
    SlideLocal(bottomBorder, l.bottomBorderPos, l.topBottomBorderScale);
    SlideWorldAndScale(bottomParking, l.bottomParkingPos, l.bottomParkingScale);
    SlideWorldAndScale(middleParking, l.middleParkingPos, l.middleParkingScale);
    SlideWorldAndScale(topParking, l.topParkingPos, l.topParkingScale);

    // The tweens finish after this function has returned, so each callback holds a Ref and tests
    // it, as the environment may be gone by then. The new local z is captured by value for the
    // same reason.
    engine::Ref<EnvironmentController> self(this);
    const auto road = [&](Transform* t, const Vec3& p, std::function<void()> done) {
        if (t == nullptr) {
            done();
            return;
        }
        Brenvale::MoveTo(t, p, TRANSITION)->SetEasing(SLIDE_EASE)->OnComplete(std::move(done));
    };
    // The end point takes its new local z only when the road arrives; set earlier, it would
    // combine the new length with a road still on its way.
    road(topRoad, l.topRoad, [self, z = l.topEndZ] {
        if (!self) return;
        SetLocalZ(self->topRoadEndPoint, z);
        EndPos[3] = WorldOf(self->topRoadEndPoint);
    });
    road(rightRoad, l.rightRoad, [self, z = l.rightEndZ] {
        if (!self) return;
        SetLocalZ(self->rightRoadEndPoint, z);
        EndPos[2] = WorldOf(self->rightRoadEndPoint);
    });
    road(bottomRoad, l.bottomRoad, [self, z = l.bottomEndZ] {
        if (!self) return;
        SetLocalZ(self->bottomRoadEndPoint, z);
        EndPos[1] = WorldOf(self->bottomRoadEndPoint);
        EndPos[0] = WorldOf(self->leftOutRoadEndPoint);
    });
    // SetRoadLengths moves the left-out end point, so entry 0 is published again right after it;
    // the other three entries wait for their callbacks.
    SetRoadLengths(*level);
    EndPos[0] = WorldOf(leftOutRoadEndPoint);
    SetPattern(TILING_ID(), l.tiling);
    StartFrameTask(BlendTask(1.0f, 0.0f));
}

// Reads the end point as it stands now, not the stored EndPos. Without the null checks a null road
// would match a road member that is not set. Null and unknown roads lead to the left-out end.
engine::Vec3 EnvironmentController::GetFinishPosition(const engine::Transform* road) const {
    if (road != nullptr && road == bottomRoad) return WorldOf(bottomRoadEndPoint);
    if (road != nullptr && road == rightRoad) return WorldOf(rightRoadEndPoint);
    if (road != nullptr && road == topRoad) return WorldOf(topRoadEndPoint);
    return WorldOf(leftOutRoadEndPoint);
}

// Borders are copied in local space because they hang on ground pieces, which this function does
// not move; parking areas are copied in world space. The pattern values are written into this
// environment's own material.
void EnvironmentController::InitFieldFromRefference(const EnvironmentController& other) {
    const auto copyLocal = [](Transform* mine, const Transform* theirs) {
        if (mine && theirs) {
            mine->SetLocalPosition(theirs->LocalPosition());
            mine->SetLocalScale(theirs->LocalScale());
        }
    };
    const auto copyWorld = [](Transform* mine, const Transform* theirs) {
        if (mine && theirs) {
            mine->SetPosition(theirs->Position());
            mine->SetLocalScale(theirs->LocalScale());
        }
    };
    copyLocal(leftBorder, other.leftBorder);
    copyLocal(topBorder, other.topBorder);
    copyLocal(rightBorder, other.rightBorder);
    copyLocal(bottomBorder, other.bottomBorder);
    copyWorld(bottomParking, other.bottomParking);
    copyWorld(middleParking, other.middleParking);
    copyWorld(topParking, other.topParking);
    SetPattern(TILING_ID(), other.Tiling());
    SetPattern(BLEND_ID(), Vec4(other.BlendCoef(), 0.0f, 0.0f, 0.0f));
}

void EnvironmentController::InitRoadsFromRefference(const EnvironmentController& other) {
    // Parents come before their children: a world position set on an end point or surface would be
    // carried off if its road moved afterwards. Pairs with a missing side are skipped.
    const std::pair<Transform*, const Transform*> pairs[] = {
        {topEnvironment, other.topEnvironment},
        {rightEnvironment, other.rightEnvironment},
        {bottomEnvironment, other.bottomEnvironment},
        {topRoad, other.topRoad},
        {rightRoad, other.rightRoad},
        {bottomRoad, other.bottomRoad},
        {topRoadEndPoint, other.topRoadEndPoint},
        {rightRoadEndPoint, other.rightRoadEndPoint},
        {bottomRoadEndPoint, other.bottomRoadEndPoint},
        {leftOutRoadEndPoint, other.leftOutRoadEndPoint},
        {barrierPole, other.barrierPole},
        {topRoadSurface, other.topRoadSurface},
        {rightRoadSurface, other.rightRoadSurface},
        {bottomRoadSurface, other.bottomRoadSurface},
    };
    for (const auto& [mine, theirs] : pairs) {
        if (mine && theirs) mine->SetPosition(theirs->Position());
    }
    // The surfaces' lengths and end points are local to their roads.
    const std::pair<Transform*, const Transform*> local[] = {
        {topRoadSurface, other.topRoadSurface},
        {rightRoadSurface, other.rightRoadSurface},
        {bottomRoadSurface, other.bottomRoadSurface},
    };
    for (const auto& [mine, theirs] : local) {
        if (mine && theirs) mine->SetLocalScale(theirs->LocalScale());
    }
}

// ---- pattern --------------------------------------------------------------------------------

void EnvironmentController::SetPattern(int id, const engine::Vec4& value) {
    if (parkingPatternMaterial) parkingPatternMaterial->properties.SetVector(id, value);
}

float EnvironmentController::BlendCoef() const {
    return parkingPatternMaterial ? parkingPatternMaterial->properties.GetFloat(BLEND_ID()) : 0.0f;
}

engine::Vec4 EnvironmentController::Tiling() const {
    return parkingPatternMaterial ? parkingPatternMaterial->properties.GetVector(TILING_ID())
                                  : Vec4(0.0f);
}

engine::Task EnvironmentController::BlendTask(float initial, float final) {
    float elapsed = 0.0f;
    // From 1 to 0 with 0.15 of 0.6 seconds gone, the value is 1 + 0.25 * -1 = 0.75. The end test
    // comes before the division, so a blendDuration of 0 sets the final value at once, and the
    // last step writes exactly final.
    for (;;) {
        elapsed += engine::Time::DeltaTime();
        if (elapsed >= blendDuration) {
            SetPattern(BLEND_ID(), Vec4(final, 0.0f, 0.0f, 0.0f));
            co_return;
        }
        SetPattern(BLEND_ID(),
                   Vec4(initial + (elapsed / blendDuration) * (final - initial), 0.0f, 0.0f, 0.0f));
        co_await engine::NextFrame{};
    }
}

// ---- reward ---------------------------------------------------------------------------------

void EnvironmentController::CollectCoins() {
    GameState::CollectCoins(winAmountOfCoins);
}

void EnvironmentController::GetX3Click() {
    engine::Ref<EnvironmentController> self(this);
    UIController::ShowRewardedVideo(Vantor::AdSceneConfig{}.RVSettleMoreCoins,
                                    [self](bool watched) {
                                        if (!self) return;
                                        if (!watched) {
                                            GameState::CollectCoins(self->winAmountOfCoins);
                                            FlowHooks::NextLevel(true);
                                            return;
                                        }
                                        // Nothing is paid at this point: the raised amount, 250
                                        // for the default 50, is what a later CollectCoins hands
                                        // over.
                                        self->winAmountOfCoins *= 5;
                                        UITouchHandler::Enabled = false;
                                        self->additionalCoinsAnimation = true;
                                    });
}

// ---- controls -------------------------------------------------------------------------------

void EnvironmentController::FirstTap() {
    StartFrameTask(BlendTask(1.0f, 0.0f));
}

void EnvironmentController::BlendToClear() {
    StartFrameTask(BlendTask(0.0f, 1.0f));
}

void EnvironmentController::DisableTop() {
    if (topEnvironment) topEnvironment->GetGameObject()->SetActive(false);
}

void EnvironmentController::EnableTop() {
    if (topEnvironment) topEnvironment->GetGameObject()->SetActive(true);
}

// Borders and props are children of the pieces and vanish with them, while roads and parking areas
// stay.
void EnvironmentController::DisableAll() {
    for (Transform* t : {topEnvironment, rightEnvironment, bottomEnvironment, leftEnvironment}) {
        if (t) t->GetGameObject()->SetActive(false);
    }
}

// Brings back what DisableAll switched off except the top piece, which has its own EnableTop.
void EnvironmentController::EnableBottomLeftAndRight() {
    for (Transform* t : {bottomEnvironment, leftEnvironment, rightEnvironment}) {
        if (t) t->GetGameObject()->SetActive(true);
    }
}

void EnvironmentController::OnDestroy() {
    parkingPatternMaterial.reset();
}
