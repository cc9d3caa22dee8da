// LevelObjectsSpawner: places the current level's cars, obstacles and pedestrians from their
// pools, keeps the live lists and plays the staggered bounce-in and bounce-out sequences that
// open, close and replay a level.
//
// Sections: live lists - spawning - bounce sequences (frame tasks, run on the caller's
// component) - car list operations - skins.
// All state is static; the component only marks the spawner's place in the game scene.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
class MovableController;
class ObstacleController;
class PeopleController;

class LevelObjectsSpawner : public engine::Component {
public:
    // ---- live lists ------------------------------------------------------------------------
    // The cars still in the level, in spawn order (index = car id). Handles, so an entry whose
    // object went with its pool (a skin change) reads as gone instead of dangling.
    static inline std::vector<engine::Ref<MovableController>> movables;
    static inline std::vector<engine::Ref<ObstacleController>> obstacles;
    static inline std::vector<engine::Ref<PeopleController>> peoples;

    // ---- spawning (scaled: full size; otherwise size zero, ready for a bounce-in) ----------
    static void SpawnCars(bool scaled);
    static void SpawnObstacles(bool scaled);
    static void SpawnPeople(bool scaled);
    // Puts the cars still in the list back on their starting cells (the retry).
    static void SpawnCarsLeftStepsRetry(bool scaled);

    // ---- bounce sequences ------------------------------------------------------------------
    static engine::Task SpawnBounceCars();
    static engine::Task SpawnBounceObstacles();
    static engine::Task SpawnBouncePeople();
    static engine::Task HideBounceCars();
    static engine::Task HideBounceObstacles();
    static engine::Task HideBouncePeople();
    static engine::Task HideBounceCarsLeftStepsReTry();
    static engine::Task SpawnBounceCarsLeftStepsRetry();

    // Step wait of a staggered sequence over n objects.
    static float StepWait(int n);
    static float CarHideStepWait(int n);
    static constexpr float PEOPLE_STEP_WAIT = 0.05f;

    // ---- car list operations ---------------------------------------------------------------
    // Removes the car from the list (if it is there) and resets it.
    static void RemoveCar(MovableController* car);
    static void DisableMovables();
    static void DisablePeople();
    // The car at index; index must be in range.
    static MovableController* GetCar(int index);
    static int MovablesCount() { return static_cast<int>(movables.size()); }
    static bool IsMovablesEmpty() { return movables.empty(); }
    // Only this car accepts swipes.
    static void SetInteractables(const MovableController* car);
    // Every car accepts swipes.
    static void ResetInteractables();

    // ---- skins -----------------------------------------------------------------------------
    // Shows pedestrian skin number skinID (a child of the pedestrian) on every pedestrian.
    static void ChangePeopleSkin(int skinID);
    // The particle pool is rebuilt instead; nothing changes in the scene.
    static void ChangeParticleSkin(int skinId);

    // Empties the three lists (a new game scene).
    static void ClearLists();

    // Arrow over a first-level car: its place under the car.
    static constexpr float ARROW_SCALE = 1.5f;
    static constexpr float ARROW_HEIGHT = 3.2f;
    // Child of a car that holds the arrow (after the model and the effects).
    static constexpr int ARROW_CHILD_INDEX = 2;

protected:
    void Awake() override;
};
