#include "bench/autoplay/BenchGame.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

#include "engine/audio/ClipSynth.h"
#include "engine/core/DataPaths.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/GameScene.h"
#include "game/model/LevelDatabase.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenTemplates.h"
#include "game/store/StoreController.h"
#include "kit/bridge/AnalyticsManager.h"
#include "engine/audio/ClipSynth.h"
#include "kit/bridge/AppManager.h"
#include "kit/core/Localization.h"
#include "kit/pages/UIManager.h"
#include "kit/tween/TweenManager.h"

BenchGame::BenchGame(int levelNumber, std::uint64_t seed, int renderEvery, bool timeParts)
    : renderEvery_(renderEvery), timeParts_(timeParts) {
    const auto start = Clock::now();
    dataDir_ =
        (std::filesystem::temp_directory_path() / ("unpark-bench-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove_all(dataDir_);
    engine::DataPaths::SetRoot(dataDir_);
    // A scratch folder, as the bot's own in `unpark`: written without waiting for the disk.
    engine::file::SetDurableWrites(false);
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Random::InitState(seed);
    engine::Time::Reset();
    // The game's sound clips, as `unpark` registers them: without them every sound would be
    // a clip-less player that never finishes, and each would take a new one.
    engine::ClipSynth::RegisterAll();
    // A fresh start of everything that outlives a scene, so that several games can run one after
    // the other in one benchmark program as they would in separate processes.
    GameScene::ResetServices();
    Vantor::AnalyticsManager::SetHandler(nullptr);
    Vantor::AppManager::SetHandler(nullptr);
    Vantor::UIManager::Reset();
    Vantor::Localization::Reset();
    ScreenConfig::Reset();
    GameController::ResetSharedState();
    engine::Input::Reset();
    engine::InputQueue::Main().Clear();

    // The game's sound clips, as the program makes them at start-up: without them every sound
    // would hold a player that never ends, and the player pool would grow with every level.
    engine::ClipSynth::RegisterAll();
    engine::Scene::SetCurrent(&scene_);
    physics_ = std::make_unique<engine::PhysicsWorld>(loop_);
    engine::Input::Install(loop_);
    ui_ = std::make_unique<engine::ui::UISystem>(loop_);
    ui_->SetListEvery(renderEvery_ > 0 ? renderEvery_ : INT_MAX);
    renderer_ = engine::CreateNullRenderer();
    engine::Screen::SetResolution(renderer_->PixelWidth(), renderer_->PixelHeight());

    // Time stamps around the parts of a frame.
    if (timeParts) {
        loop_.AddHook(
            engine::FramePhase::FrameStart, [this] { frameStart_ = Clock::now(); }, INT_MIN);
        loop_.AddHook(
            engine::FramePhase::FixedStep, [this] { partStart_ = Clock::now(); }, INT_MIN);
        loop_.AddHook(
            engine::FramePhase::Physics, [this] { last_.physics += Since(partStart_); }, INT_MAX);
        loop_.AddHook(
            engine::FramePhase::Render, [this] { partStart_ = Clock::now(); },
            engine::ui::kDrawListBuildOrder - 1);
        loop_.AddHook(
            engine::FramePhase::Render,
            [this] {
                last_.ui += Since(partStart_);
                partStart_ = Clock::now();
            },
            engine::ui::kDrawListBuildOrder + 1);
    }
    loop_.AddHook(
        engine::FramePhase::Render,
        [this] {
            const bool render = renderEvery_ != 0 && ui_->ListsThisFrame();
            if (auto* camera = engine::Camera::Main(); camera && render) {
                renderer_->Render(&scene_, *camera, &ui_->GetDrawList());
            }
            if (timeParts_) last_.render += Since(partStart_);
        },
        1000);
    if (timeParts) {
        loop_.AddHook(
            engine::FramePhase::FrameEnd, [this] { last_.total = Since(frameStart_); }, INT_MAX);
    }

    Vantor::TweenManager::Init(300, 30, 0, true);
    ScreenTemplates::RegisterAll();
    GameScene::Options options;
    options.levelNumber = levelNumber;
    GameScene::Register(options);
    engine::SceneManager::LoadScene(GameScene::NAME);
    Step();
    startup_ = Since(start);
}

BenchGame::~BenchGame() {
    scene_.Broadcast([](engine::Component& c) { c.OnApplicationQuit(); });
    scene_.Clear();
    Brenvale::StoreController::Reset();
    ui_.reset();
    physics_.reset();
    engine::SceneManager::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    engine::file::SetDurableWrites(true);
}

const BenchGame::Split& BenchGame::Step() {
    last_ = Split{};
    loop_.Step(1.0f / 60.0f);
    return last_;
}

int BenchGame::LargestLevelNumber() {
    return LargestLevelNumbers(1).front();
}

std::vector<int> BenchGame::LargestLevelNumbers(int n) {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    const auto db = LevelDatabase::TryLoad();
    if (!db || db->LevelsCount() == 0) return {1};
    std::vector<int> order(static_cast<size_t>(db->LevelsCount()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const auto key = [&](int i) {
        const Level& l = db->levels[static_cast<size_t>(i)];
        return std::pair(l.movableObjects.size(), l.size.x * l.size.y);
    };
    // Ties keep the earlier level first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
    order.resize(std::min(order.size(), static_cast<size_t>(std::max(n, 1))));
    for (int& i : order) ++i;
    return order;
}
