/*
 * Sets up a headless game for a test, starts it on levels the test describes, and takes it down
 * again. The constructor installs the test handlers and brings shared state to a known start
 * before any scene exists. Level records, hand-written or made by the helpers here, pass through
 * Database, and Start builds the scene from the result. The destructor detaches the handlers and
 * clears the scene before it resets the store.
 */
#include "support/GameWorld.h"

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/core/Tween.h"
#include "game/flow/GameController.h"
#include "game/flow/GameScene.h"
#include "game/model/GridPlacement.h"
#include "game/play/LevelController.h"
#include "game/play/MovableController.h"
#include "game/play/TutorialController.h"
#include "game/play/UITouchHandler.h"
#include "game/store/StoreController.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppManager.h"

namespace game_testing {

GameWorld::GameWorld() {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    GameScene::ResetServices();
    Vantor::AdsManager::SetHandler(&ads);
    Vantor::AnalyticsManager::SetHandler(&analytics);
    Vantor::AppManager::SetHandler(&app);
    GameController::ResetSharedState();
    // A fixed day keeps day-dependent results the same whatever the date of the run; a test may
    // replace it before Start.
    GameController::dayOfMonthSource = [] { return 1; };
    engine::Input::Reset();
    engine::Input::Install(loop);
    UITouchHandler::Enabled = false;
    UITouchHandler::CanReplay = false;
    TutorialController::Active = false;
    errorLog.Clear();
    // Read last, so errors logged during the set-up above are already in this baseline.
    errorsAtStart_ = engine::Log::Count(engine::LogType::Error);
}

GameWorld::~GameWorld() {
    Brenvale::Tween::RemoveAll();
    Vantor::AdsManager::SetHandler(nullptr);
    Vantor::AnalyticsManager::SetHandler(nullptr);
    Vantor::AppManager::SetHandler(nullptr);
    GameController::dayOfMonthSource = nullptr;
    engine::Input::Reset();
    engine::InputQueue::Main().Clear();
    // The scene goes with the engine fixture; the store must not save into a removed folder.
    scene.Clear();
    Brenvale::StoreController::Reset();
}

// Combines the catalogues of the LevelDatabase resource with the test's own levels; each record is
// parsed with its place in the list as index, from 0.
std::shared_ptr<LevelDatabase> GameWorld::Database(const std::vector<nlohmann::json>& levels) {
    const auto& asset = engine::Resources::RequireJson("LevelDatabase");
    std::shared_ptr<LevelDatabase> db = LevelDatabase::ParseCatalogues(asset, "LevelDatabase.json");
    for (size_t i = 0; i < levels.size(); ++i) {
        db->levels.push_back(db->ParseLevel(levels[i], "test levels", static_cast<int>(i)));
    }
    return db;
}

nlohmann::json GameWorld::RowLevel(int cars, int obstacles, bool pedestrian) {
    nlohmann::json level;
    // RowLevel(2) is 4 wide and RowLevel(2, 6) is 6; the minimum of 4 keeps the pedestrian's way
    // points, x 0 to 3, on the grid.
    const int width = std::max({cars, obstacles, 4});
    level["size"] = {width, 8};
    level["movableObjects"] = nlohmann::json::array();
    for (int i = 0; i < cars; ++i) level["movableObjects"].push_back({0, i, 0, 0});
    // Set even for zero obstacles, so the key holds an empty array instead of being absent.
    level["obstacles"] = nlohmann::json::array();
    for (int i = 0; i < obstacles; ++i) level["obstacles"].push_back({0, i, 5, 0});
    if (pedestrian) {
        level["obstacles"].push_back({LevelDatabase::PEDESTRIAN_MARKER, 0, 7, 0});
        level["wayPoints"] = {{0, 7}, {3, 7}};
    }
    return level;
}

// One car on cell (0, 0) at angle 0, with no obstacles. The doubled braces make a list holding one
// record.
nlohmann::json GameWorld::Park(int width, int height) {
    return {{"size", {width, height}},
            {"movableObjects", {{0, 0, 0, 0}}},
            {"obstacles", nlohmann::json::array()}};
}

void GameWorld::Start(std::shared_ptr<const LevelDatabase> levels, std::optional<int> levelNumber) {
    db = levels;
    GameScene::Options options;
    options.levels = levels;
    options.levelNumber = levelNumber;
    {
        // The inner block ends this scope before the first frame is stepped.
        engine::ConstructionScope construction;
        GameScene::Build(options);
    }
    Step(1);
}

// Finishes a car without driving it: marks it, moves it to a negative position and reports it to
// the level controller. A null car fails the test but returns from this function only.
void GameWorld::DriveOut(MovableController* car) {
    ASSERT_NE(car, nullptr);
    car->IsFinishing = true;
    car->SetPosition({-20.0f, 0.0f, -20.0f});
    LevelController::MovableFinished(car);
}

// The cell alone is not enough: the offset depends on the object's size and angle, and the angle
// adds its own correction.
engine::Vec3 GameWorld::StartingPosition(const MovableObjectData& record, int levelHeight) {
    const engine::Vec3 offset = GridPlacement::Offset(
        record.movableObject->size, engine::math::Repeat360(static_cast<float>(record.angle)));
    return GridPlacement::CellPosition(offset, record.position, levelHeight) +
           GridPlacement::AngleCorrection(record.angle);
}

}  // namespace game_testing
