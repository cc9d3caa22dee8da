#include "game/flow/GameScene.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/FrameTaskScheduler.h"
#include "engine/core/TaskFramePool.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/audio/AudioControllerInitModule.h"
#include "game/audio/AudioSwitchKeys.h"
#include "game/audio/GameAudioController.h"
#include "game/core/FrameRateInitModule.h"
#include "game/core/Initialiser.h"
#include "game/core/PoolManager.h"
#include "game/core/ProjectInitSettings.h"
#include "game/core/Tween.h"
#include "game/core/TweenInitModule.h"
#include "game/flow/GameController.h"
#include "game/flow/StartLevelOverride.h"
#include "game/flow/PlayerDataBanner.h"
#include "game/flow/UIPages.h"
#include "game/model/GameConfigurations.h"
#include "game/model/LevelDatabase.h"
#include "game/persistence/PrefsInitModule.h"
#include "game/persistence/PrefsSettings.h"
#include "game/play/CameraController.h"
#include "game/play/GameTemplates.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/LevelPoolHandler.h"
#include "game/play/TutorialController.h"
#include "game/play/UITouchHandler.h"
#include "game/store/StoreController.h"
#include "game/store/StoreDatabase.h"
#include "kit/audio/AudioManager.h"
#include "kit/audio/VibrateManager.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppManager.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/RecordManager.h"
#include "kit/core/Singleton.h"
#include "kit/pages/UIManager.h"

namespace {

using engine::GameObject;

// The start-up module types of the template core's initialiser, by the names its asset uses.
void RegisterInitModuleTypes() {
    using Brenvale::ProjectInitSettings;
    ProjectInitSettings::RegisterModuleType("PrefsInitModule",
                                            &Brenvale::PrefsInitModule::FromJson);
    ProjectInitSettings::RegisterModuleType("TweenInitModule",
                                            &Brenvale::TweenInitModule::FromJson);
    ProjectInitSettings::RegisterModuleType("FrameRateInitModule",
                                            &Brenvale::FrameRateInitModule::FromJson);
    ProjectInitSettings::RegisterModuleType("AudioControllerInitModule",
                                            &Brenvale::AudioControllerInitModule::FromJson);
}

// The template core's start-up modules ("ProjectInitSettings": the typed preference store,
// the game's tween instance, frame rate, audio settings), run by its initialiser. Services a
// caller installed already (a test's preference store, a driver that survived a scene load)
// are kept: their modules are left out.
void RunStartupModules() {
    if (Brenvale::Initialiser::IsInitialized()) return;
    RegisterInitModuleTypes();
    std::shared_ptr<Brenvale::ProjectInitSettings> settings = Brenvale::ProjectInitSettings::Load();
    if (!settings) settings = std::make_shared<Brenvale::ProjectInitSettings>();
    std::erase_if(settings->initModules, [](const std::shared_ptr<Brenvale::InitModule>& m) {
        if (dynamic_cast<Brenvale::PrefsInitModule*>(m.get()))
            return Brenvale::PrefsSettings::prefsSettings != nullptr;
        if (dynamic_cast<Brenvale::TweenInitModule*>(m.get()))
            return Brenvale::Tween::Instance() != nullptr;
        return false;
    });
    GameObject* object = GameObject::Create("Initialiser");
    object->SetActive(false);
    object->AddComponent<Brenvale::Initialiser>()->initSettings = std::move(settings);
    object->SetActive(true);
}

// The bridge managers are bound by the kit's start-up on the splash; a game scene loaded on
// its own (headless runs, tests) binds the host-less handlers itself.
void BindBridgeManagers() {
    if (Vantor::AppManager::Handler() == nullptr) Vantor::AppManager::Init();
    if (Vantor::AnalyticsManager::Handler() == nullptr) Vantor::AnalyticsManager::Init();
    if (Vantor::AdsManager::Handler() == nullptr) Vantor::AdsManager::Init();
}

// The kit's audio players, made once: a second load of the scene keeps the first set.
void InitKitAudio() {
    Vantor::AudioManager::Init();
}

// Statics of the previous game scene point at objects that went with it.
void ForgetPreviousScene() {
    GameController::ForgetSceneObjects();
    LevelPoolHandler::Forget();
    LevelObjectsSpawner::ClearLists();
    LevelController::SetCurrentLevel(nullptr);
    LevelController::SetEnvironment(nullptr);
    LevelController::isReplaying = false;
}

}  // namespace

void GameScene::Register(Options options) {
    engine::SceneDefinition definition;
    definition.build = [options] { Build(options); };
    engine::SceneManager::RegisterScene(std::string(NAME), std::move(definition));
}

void GameScene::ResetServices() {
    engine::Prefs::Close();  // a fresh, empty store
    Vantor::SingletonBase::ResetAll();
    Vantor::GameSettingsPrefs::ClearCaches();
    Vantor::AudioManager::Reset();
    Vantor::VibrateManager::Reset();
    GameAudioController::Reset();
    Brenvale::PrefsSettings::Init(Brenvale::PrefsSettings::LoadAsset());
    Vantor::RecordManager::Reset();
    Brenvale::StoreController::Reset();
    Brenvale::Tween::RemoveAll();
    Vantor::AdsManager::Reset();
}

void GameScene::StartAtLevel(int levelNumber) {
    const LevelDatabase* db = GameController::LevelDatabase();
    const int count = db ? db->LevelsCount() : 0;
    const int index = std::max(levelNumber, 1) - 1;
    GameController::SetCurrentLevelId(index);
    if (count > 0 && index >= count) {
        engine::Log::Warning(
            "GameScene: level {} is beyond the {} levels of the database; the "
            "last level is played under that number",
            levelNumber, count);
    }
    GameController::SetActualLevelId(count > 0 ? std::min(index, count - 1) : 0);
}

void GameScene::Build(const Options& options) {
    ForgetPreviousScene();
    RunStartupModules();
    // Components wake in creation order once the scene is built: after the initialiser's
    // modules, before anything reads the level counters.
    if (options.levelNumber) {
        GameObject::Create("StartLevelOverride")->AddComponent<StartLevelOverride>()->levelNumber =
            *options.levelNumber;
    }
    BindBridgeManagers();
    InitKitAudio();
    // Frames for the tasks of play (a car's drive out, a bump's tilt, the finish): their first
    // starts in a level then reuse frames instead of allocating.
    engine::TaskFramePool::Reserve(2048, 8);
    engine::FrameTaskScheduler::Get().Reserve(128);

    std::shared_ptr<const LevelDatabase> levels =
        options.levels ? options.levels
                       : std::shared_ptr<const LevelDatabase>(LevelDatabase::TryLoad());
    std::shared_ptr<const GameConfigurations> tuning = GameConfigurations::TryLoad();
    std::shared_ptr<Brenvale::StoreDatabase> catalogue = Brenvale::StoreDatabase::Load();
    if (levels && catalogue) GameTemplates::RegisterAll(*levels, *catalogue);
    if (levels) GameTemplates::Register(ARROW_TEMPLATE, *levels);
    UIPages::RegisterPlaceholders();

    // Creation order is wake order: the store owns and selects its default skins before the
    // flow controller listens for selections.
    GameObject::Create("PoolManager")->AddComponent<Brenvale::PoolManager>();
    // Starts the background music as it wakes.
    GameObject* audio = GameObject::Create("GameAudioController");
    audio->AddComponent<GameAudioController>();
    audio->AddComponent<AudioSwitchKeys>();
    auto* store = GameObject::Create("StoreController")->AddComponent<Brenvale::StoreController>();
    store->storeDatabase = catalogue;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CameraController>();
    GameObject::Create("LevelObjectsSpawner")->AddComponent<LevelObjectsSpawner>();
    GameObject::Create("LevelController")->AddComponent<LevelController>();
    GameObject::Create("TutorialController")->AddComponent<TutorialController>();
    UIPages::InitRoot();
    // Cameras wake with the scene, after this; the page root gets its camera now.
    if (auto* root = Vantor::UIManager::RootCanvas()) root->SetWorldCamera(camera);
    GameObject::Create("UITouchHandler")->AddComponent<UITouchHandler>();

    // What happened to the saved data (restored, lost, cannot be saved), shown once.
    PlayerDataBanner::Create();
    auto* flow = GameObject::Create("GameController")->AddComponent<GameController>();
    flow->levelDatabase = levels;
    flow->gameConfigurations = tuning;
    flow->arrowTemplate = std::string(ARROW_TEMPLATE);
    // The flow controller's statics answer for this scene from here on.
    GameController::SetInstance(flow);
}
