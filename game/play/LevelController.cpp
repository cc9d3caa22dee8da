/*
 * Runs a level from spawn to win as static functions over one current level, one environment and
 * the spawner's lists. The start functions set the current level first, which also zeroes the
 * swipe count, then lay out the environment and spawn or bounce in the objects. Timed sequences
 * run as frame tasks on the registered component, so they need it awake in the scene. Cars report
 * back through MovableFinished, and the report that empties the list ends the level. Input is
 * switched off around the animated starts and the end, and isReplaying marks a replay or retry for
 * the other classes.
 */
#include "game/play/LevelController.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Tween.h"
#include "game/model/Level.h"
#include "game/play/CameraController.h"
#include "game/play/EnvironmentController.h"
#include "game/play/FlowHooks.h"
#include "game/play/GameState.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/LevelPar.h"
#include "game/play/LevelPoolHandler.h"
#include "game/play/MovableController.h"
#include "game/play/SkinTemplates.h"
#include "game/play/TutorialController.h"
#include "game/play/UITouchHandler.h"

namespace {

// Returns null when the skin has no template, when instantiation fails or when the template lacks
// the component; callers have to cope with that.
EnvironmentController* InstantiateEnvironment() {
    const std::string path = SkinTemplates::Environment();
    if (path.empty()) {
        engine::Log::Error(
            "LevelController: the selected environment skin has no environment template");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(path);
    if (object == nullptr) return nullptr;  // Instantiate has logged the path
    auto* environment = object->GetComponent<EnvironmentController>();
    if (!UNPARK_ASSERT(environment,
                       "LevelController: environment template \"{}\" has no "
                       "EnvironmentController; build environment templates with it",
                       path)) {
        // The useless object is removed from the scene; environment is null on this path, so null
        // is also what the caller receives.
        engine::Destroy(object);
    }
    return environment;
}

// Takes the task by value and moves it on, so the component owns the running sequence.
void StartOnInstance(engine::Task task) {
    if (LevelController::instance == nullptr) {
        engine::Log::Error(
            "LevelController: no level controller in the scene to run a sequence on");
        return;
    }
    LevelController::instance->StartFrameTask(std::move(task));
}

}  // namespace

void LevelController::Awake() {
    instance = this;
}

void LevelController::OnDestroy() {
    // Clears the pointer only if it still names this component, so a controller that woke later
    // stays registered.
    if (instance == this) instance = nullptr;
}

EnvironmentController* LevelController::Environment() {
    return environment.Get();
}

void LevelController::SetEnvironment(EnvironmentController* value) {
    environment = value;
}

void LevelController::Init() {
    SetEnvironment(InstantiateEnvironment());
    LevelPoolHandler::InitPools();
}

// Objects of an earlier level go back to the pools and none are spawned; LoadObstaclesAndCars
// brings in the new ones.
void LevelController::InitLevelWithLogo(const Level* level) {
    SetCurrentLevel(level);
    LevelPar::Prepare(level);
    if (auto* env = Environment()) env->Init(level, true);
    LevelPoolHandler::ReturnObstaclesToPool();
    LevelPoolHandler::ReturnMovablesToPool();
    LevelPoolHandler::ReturnPeopleToPool();
}

void LevelController::InitLevel(const Level* level) {
    SetCurrentLevel(level);
    LevelPar::Prepare(level);
    if (auto* env = Environment()) env->Init(level, false);
    // Pools are refilled before spawning, so the spawner can reuse the objects of the level
    // before.
    LevelPoolHandler::ReturnObstaclesToPool();
    LevelPoolHandler::ReturnMovablesToPool();
    LevelPoolHandler::ReturnPeopleToPool();
    LevelObjectsSpawner::SpawnObstacles(true);
    LevelObjectsSpawner::SpawnPeople(true);
    LevelObjectsSpawner::SpawnCars(true);
    // Comes last because the tutorial is set up for a level whose cars are already in place.
    TutorialController::Init(CurrentLevel());
}

void LevelController::StartEnvironmentBlend(float initial, float final) {
    // The blend runs on the environment object itself, not on the level controller, so it works
    // without an instance.
    if (auto* env = Environment()) env->StartFrameTask(env->BlendTask(initial, final));
}

void LevelController::StartBounceIn() {
    if (instance == nullptr) {
        engine::Log::Error(
            "LevelController: no level controller in the scene to bounce objects in");
    } else {
        // The three tasks are started, not awaited, so cars, obstacles and people appear at the
        // same time.
        instance->StartFrameTask(LevelObjectsSpawner::SpawnBounceCars());
        instance->StartFrameTask(LevelObjectsSpawner::SpawnBounceObstacles());
        instance->StartFrameTask(LevelObjectsSpawner::SpawnBouncePeople());
    }
}

void LevelController::EnableInputLater() {
    // Input waits until the objects have (nearly) landed.
    Brenvale::Tween::DelayedCall(INPUT_DELAY, [] {
        // The level is read when the delay ends, not when it was scheduled, so the tutorial gets
        // whatever level is current after that second.
        UITouchHandler::Enabled = true;
        TutorialController::Init(CurrentLevel());
    });
}

void LevelController::LoadObstaclesAndCars() {
    // Input goes off before anything moves; EnableInputLater turns it back on 1 second later. The
    // blend of 1 to 0 is the reverse of the one in FinishLevel.
    UITouchHandler::Enabled = false;
    StartEnvironmentBlend(1.0f, 0.0f);
    engine::Log::Info("LoadObstaclesAndCars");
    StartBounceIn();
    EnableInputLater();
}

// Unlike InitLevel, this returns nothing to the pools, so the previous level's objects must be
// dealt with by the caller, as the HUD's next-level handler does with DestroyLevel.
void LevelController::InitLevelWithTransition(const Level* level) {
    UITouchHandler::Enabled = false;
    SetCurrentLevel(level);
    LevelPar::Prepare(level);
    if (auto* env = Environment()) env->NewLevelTransition(level);
    StartBounceIn();
    CameraController::ChangeAngleToGamePosition(CurrentLevel());
    EnableInputLater();
}

void LevelController::FinishLevel() {
    UITouchHandler::Enabled = false;
    // Without a component only the bounce-outs are skipped; the environment blend below still
    // runs.
    if (instance != nullptr) {
        instance->StartFrameTask(LevelObjectsSpawner::HideBounceObstacles());
        instance->StartFrameTask(LevelObjectsSpawner::HideBouncePeople());
    }
    StartEnvironmentBlend(0.0f, 1.0f);
}

// Each step is awaited, so the cars and people are gone before they reappear on their starting
// cells. Obstacles are not touched.
engine::Task LevelController::ReplaySequence() {
    isReplaying = true;
    // With the count at 0 the jam watch reports "not jammed" until the player swipes again.
    swipes = 0;
    co_await LevelObjectsSpawner::HideBounceCars();
    co_await LevelObjectsSpawner::HideBouncePeople();
    co_await LevelObjectsSpawner::SpawnBounceCars();
    co_await LevelObjectsSpawner::SpawnBouncePeople();
    isReplaying = false;
}

// Same order as ReplaySequence but with the spawner's retry variants for the cars, and without
// resetting the swipe count.
engine::Task LevelController::RetrySequence() {
    isReplaying = true;
    co_await LevelObjectsSpawner::HideBounceCarsLeftStepsReTry();
    co_await LevelObjectsSpawner::HideBouncePeople();
    co_await LevelObjectsSpawner::SpawnBounceCarsLeftStepsRetry();
    co_await LevelObjectsSpawner::SpawnBouncePeople();
    isReplaying = false;
}

void LevelController::ReplayLevel() {
    StartOnInstance(ReplaySequence());
}

void LevelController::ReplayLevelRetry() {
    StartOnInstance(RetrySequence());
}

void LevelController::ResetEnvironment() {
    EnvironmentController* fresh = InstantiateEnvironment();
    if (fresh == nullptr) return;  // keep the old environment rather than none
    EnvironmentController* old = Environment();
    // With no old environment there is no layout to copy, so the fresh one is laid out from the
    // current level instead.
    if (old != nullptr && (GameState::WinStage || GameState::StartStage)) {
        // The finished level's layout stays on screen until the next level slides in.
        fresh->InitFieldFromRefference(*old);
        fresh->InitRoadsFromRefference(*old);
    } else {
        fresh->Init(CurrentLevel(), false);
    }
    // The old object may go only now, since the fresh one has just copied its field and roads from
    // it.
    if (old != nullptr) engine::Destroy(old->GetGameObject());
    SetEnvironment(fresh);
}

void LevelController::DestroyLevel() {
    LevelPoolHandler::ReturnObstaclesToPool();
    LevelPoolHandler::ReturnMovablesToPool();
    LevelPoolHandler::ReturnPeopleToPool();
    LevelObjectsSpawner::DisableMovables();
}

void LevelController::MovableFinished(MovableController* car) {
    // The car has to leave the list before the empty check, or the last car would never win the
    // level.
    LevelObjectsSpawner::RemoveCar(car);
    if (LevelObjectsSpawner::IsMovablesEmpty()) {
        FlowHooks::FinishLevel();
        FinishLevel();
    }
}

engine::Vec3 LevelController::GetFinishPosition(const engine::Transform* road) {
    // Without an environment the finish is the origin, so callers get a usable vector rather than
    // a failure.
    if (auto* env = Environment()) return env->GetFinishPosition(road);
    return engine::Vec3(0.0f);
}

// Roads are compared by identity, and the order of the arguments matters. Left-out keeps 2 units
// to bottom, bottom keeps 2 to right, and right keeps 2 to top, while the reverse of each pair
// gives 0. So of two cars on such roads only one yields. Two cars on the same road keep 13, and a
// car without a road also gets 13.
int LevelController::FinishingGap(const EnvironmentController& env, const engine::Transform* roadA,
                                  const engine::Transform* roadB) {
    constexpr int NEAR_GAP = 2;
    constexpr int FAR_GAP = 13;
    if (roadA == nullptr) return FAR_GAP;
    if (roadA == env.topRoad) return roadB == env.topRoad ? FAR_GAP : 0;
    if (roadA == env.rightRoad) {
        if (roadB == env.leftOutRoad || roadB == env.bottomRoad) return 0;
        return roadB == env.topRoad ? NEAR_GAP : FAR_GAP;
    }
    if (roadA == env.bottomRoad) {
        if (roadB == env.leftOutRoad || roadB == env.topRoad) return 0;
        return roadB == env.rightRoad ? NEAR_GAP : FAR_GAP;
    }
    if (roadA == env.leftOutRoad) {
        if (roadB == env.rightRoad || roadB == env.topRoad) return 0;
        return roadB == env.bottomRoad ? NEAR_GAP : FAR_GAP;
    }
    return FAR_GAP;
}

// Both distances are measured to the current car's finish, even when the other car leaves by
// another road. True on the first car that is too close.
bool LevelController::IsOtherFinishingMovableClose(const MovableController& current) {
    const EnvironmentController* env = Environment();
    if (env == nullptr) return false;
    const engine::Vec3 finish = GetFinishPosition(current.Road);
    const engine::Vec3 here = current.Position();
    const float dA = glm::distance(here, finish);
    const int lengthA = current.Data.movableObject ? current.Data.movableObject->size.y : 0;
    for (const auto& ref : LevelObjectsSpawner::movables) {
        const MovableController* other = ref.Get();
        if (other == nullptr || other == &current) continue;
        // Cars that are already waiting are ignored, so two cars do not hold each other up.
        if (!other->IsFinishing || other->IsWaitingForOtherCarToPass) continue;
        const int gap = FinishingGap(*env, current.Road, other->Road);
        if (gap == 0) continue;
        const int lengthB = other->Data.movableObject ? other->Data.movableObject->size.y : 0;
        const engine::Vec3 there = other->Position();
        const float dB = glm::distance(there, finish);
        // Only a car that is not further from the finish than the other one waits for it.
        if (dA > dB + static_cast<float>(lengthB / 2) - 1.0f) continue;
        const float d = glm::distance(here, there);
        // The positions are compared centre to centre, so half of both lengths is added to the
        // gap, rounded down. For lengths 4 and 3, a gap of 2 means waiting below 5 units and a gap
        // of 13 below 16.
        if (d < static_cast<float>(gap + (lengthA + lengthB) / 2)) return true;
    }
    return false;
}
