// LevelController: turns one level record into a running level and back. It owns the live
// environment, remembers the current level, sequences the spawner's appear and disappear
// animations for the four ways a level starts and for its end, and decides when the level is
// won (the last car has reported that it left).
//
// Sections: static state - starting a level - ending and replaying - car reports.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
class EnvironmentController;
class Level;
class MovableController;

class LevelController : public engine::Component {
public:
    // ---- static state ----------------------------------------------------------------------
    // The component; the frame tasks of the level sequences run on it.
    static inline LevelController* instance = nullptr;
    // True while a replay or retry sequence runs.
    static inline bool isReplaying = false;

    // The live environment (nullptr when the selected skin has no environment template).
    static EnvironmentController* Environment();
    static void SetEnvironment(EnvironmentController* environment);
    // The level being played (nullptr before the first start).
    static const Level* CurrentLevel() { return currentLevel; }
    static void SetCurrentLevel(const Level* level) {
        currentLevel = level;
        swipes = 0;
    }
    // Swipes the player made on the level since it started (a replay starts the count again;
    // a retry with the cars left goes on counting).
    static inline int swipes = 0;

    // Seconds from the start of a bounce-in until input is enabled.
    static constexpr float INPUT_DELAY = 1.0f;

    // ---- starting a level ------------------------------------------------------------------
    // Instantiates the selected environment and builds every pool (once, first frame).
    static void Init();
    // App start: lays out the environment with its start panel; nothing is spawned yet.
    static void InitLevelWithLogo(const Level* level);
    // Instant start: everything spawned at full size at once.
    static void InitLevel(const Level* level);
    // Bounce-in of the level's objects (after InitLevelWithLogo).
    static void LoadObstaclesAndCars();
    // Next level: the environment slides to the new layout while the objects bounce in.
    static void InitLevelWithTransition(const Level* level);

    // ---- ending and replaying --------------------------------------------------------------
    // The level is left as won: input off, obstacles and pedestrians bounce out.
    static void FinishLevel();
    // Every car back on its starting cell (cars that left come back too).
    static void ReplayLevel();
    // Only the cars still in the level back on their starting cells.
    static void ReplayLevelRetry();
    // The environment skin changed: swaps the environment object, keeping the layout.
    static void ResetEnvironment();
    // Every level object back to its pool.
    static void DestroyLevel();

    // ---- car reports -----------------------------------------------------------------------
    // A car has driven out of the level; the last one wins it.
    static void MovableFinished(MovableController* car);
    static engine::Vec3 GetFinishPosition(const engine::Transform* road);
    // Whether a finishing car must wait for another finishing car close ahead of it.
    static bool IsOtherFinishingMovableClose(const MovableController& current);

    // The gap a finishing car keeps to another one: 0 when the other car's road does not
    // matter to it, else 2 or 13 units (exposed for tests).
    static int FinishingGap(const EnvironmentController& environment,
                            const engine::Transform* roadA, const engine::Transform* roadB);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The three bounce-in sequences, side by side on this component.
    static void StartBounceIn();
    static void EnableInputLater();
    static engine::Task ReplaySequence();
    static engine::Task RetrySequence();
    static void StartEnvironmentBlend(float initial, float final);

    static inline const Level* currentLevel = nullptr;
    static inline engine::Ref<EnvironmentController> environment;
};
