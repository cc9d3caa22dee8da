/*
 * Lays three roads and their end points around a level's grid, publishes the end points' world
 * positions in the static EndPos, and runs the pattern blend as a number in blendCoef. Init does
 * the whole layout at once; NewLevelTransition runs Init first and then starts the frame task that
 * fades the pattern in. Transforms that are not set are skipped, and their end positions read as
 * the origin.
 */
#include "game/level/EnvironmentController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/flow/Level.h"

namespace {

void SetLocalZ(engine::Transform* t, float z) {
    if (t == nullptr) return;
    engine::Vec3 p = t->LocalPosition();
    p.z = z;
    t->SetLocalPosition(p);
}

engine::Vec3 WorldOf(const engine::Transform* t) {
    return t ? t->Position() : engine::Vec3(0.0f);
}

}  // namespace

void EnvironmentController::Init(const Level* level, bool clear) {
    if (level == nullptr) return;
    const float s = static_cast<float>(level->size.x);
    const float t = static_cast<float>(level->size.y);
    if (topRoad) topRoad->SetPosition({-0.25f, 0.0f, t + 0.25f});
    if (rightRoad) rightRoad->SetPosition({s + 0.25f, 0.0f, t + 0.25f});
    if (bottomRoad) bottomRoad->SetPosition({s + 0.25f, 0.0f, -0.25f});
    SetLocalZ(topRoadEndPoint, (s + 0.5f) / 150.0f);
    SetLocalZ(bottomRoadEndPoint, (s + 0.5f) / 150.0f);
    // Grids less than 10 cells deep share one end point; deeper ones push it out with the depth.
    // For a depth of 12, r is 2.55 and the local z becomes 12.55 / 150, about 0.084; below 10 it
    // is 10.05 / 150 = 0.067.
    const float r = level->size.y < 10 ? 0.05f : t - 9.5f + 0.05f;
    SetLocalZ(rightRoadEndPoint, (r + 10.0f) / 150.0f);
    // Must follow the moves above, because it reads the world positions they produce.
    UpdateEndPositions();
    blendCoef = clear ? 1.0f : 0.0f;
}

void EnvironmentController::NewLevelTransition(const Level* level) {
    Init(level, false);
    StartFrameTask(BlendTask(1.0f, 0.0f));
}

engine::Task EnvironmentController::BlendTask(float initial, float final) {
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::DeltaTime();
        // The last step writes the exact final value instead of overshooting. A blendDuration of 0
        // also ends here, so the division below never sees it.
        if (elapsed >= blendDuration) {
            blendCoef = final;
            co_return;
        }
        // With a duration of 0.5 and a blend from 1 to 0, an elapsed time of 0.125 gives 1 + 0.25
        // * (0 - 1) = 0.75.
        blendCoef = initial + (elapsed / blendDuration) * (final - initial);
        co_await engine::NextFrame{};
    }
}

void EnvironmentController::InitFieldFromRefference(const EnvironmentController& other) {
    blendCoef = other.blendCoef;
}

void EnvironmentController::InitRoadsFromRefference(const EnvironmentController& other) {
    const std::array<std::pair<engine::Transform*, const engine::Transform*>, 3> roads{{
        {topRoad, other.topRoad},
        {rightRoad, other.rightRoad},
        {bottomRoad, other.bottomRoad},
    }};
    for (const auto& [mine, theirs] : roads) {
        if (mine && theirs) mine->SetPosition(theirs->Position());
    }
}

engine::Vec3 EnvironmentController::GetFinishPosition(const engine::Transform* road) const {
    // The null test keeps a null road from matching a road member that is itself unset; null and
    // unknown roads get the left-out end point.
    if (road != nullptr && road == bottomRoad) return WorldOf(bottomRoadEndPoint);
    if (road != nullptr && road == rightRoad) return WorldOf(rightRoadEndPoint);
    if (road != nullptr && road == topRoad) return WorldOf(topRoadEndPoint);
    return WorldOf(leftOutRoadEndPoint);
}

void EnvironmentController::UpdateEndPositions() {
    EndPos = {WorldOf(leftOutRoadEndPoint), WorldOf(bottomRoadEndPoint), WorldOf(rightRoadEndPoint),
              WorldOf(topRoadEndPoint)};
}
