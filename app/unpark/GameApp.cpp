#include "app/unpark/GameApp.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/openal/OpenAlOutput.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/immediate/ImmediateLayer.h"
#include "engine/immediate/gl/GlImmediateBackend.h"
#include "engine/input/Desktop.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/input/SdlServices.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/UISystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/Tween.h"
#include "game/flow/GameScene.h"
#include "game/play/UITouchHandler.h"
#include "game/screens/DesktopKeys.h"
#include "game/screens/ScreenTemplates.h"
#include "game/screens/SpriteCheck.h"
#include "game/screens/StorePreviewModels.h"
#include "game/screens/StoreUIController.h"
#include "game/store/StoreController.h"
#include "kit/audio/VibrateManager.h"
#include "kit/bridge/ExternalBrowser.h"
#include "kit/core/LanguageManager.h"
#include "kit/core/SystemLanguage.h"
#include "kit/notifications/libnotify/LibnotifyNotifier.h"
#include "kit/startup/SplashScene.h"
#include "kit/startup/VantorManager.h"
#include "kit/tween/TweenManager.h"
#include "kit/bridge/KitServices.h"
#include "kit/debug/GMPlatform.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
// Exit code of a run that did not produce an output it was asked for (a screenshot).
constexpr int kExitOutputMissing = 3;

// The sound device and the desktop services of the windowed game, released after the scene's
// audio sources (declared before the Runtime).
struct PlatformServices {
    explicit PlatformServices(bool windowed) {
        if (windowed) {
            // No device: one warning, and the game plays on the null output.
            engine::InstallOpenAlOutput();
            engine::Haptics::SetBackend(engine::CreateSdlHaptics());
            engine::Desktop::SetBackend(engine::CreateSdlDesktop());
            // The kit's desktop vibration is a game controller's rumble; its web pages open
            // through SDL. ExternalBrowser has checked the address before the launcher runs.
            Vantor::VibrateManager::SetDesktopVibrator(
                [](int64_t ms) { engine::Haptics::Rumble(static_cast<int>(ms)); });
            Vantor::ExternalBrowser::SetLauncher([](const std::vector<std::string>& argv) {
                return argv.size() == 2 && engine::Desktop::OpenUrl(argv[1]);
            });
            // Reminders that come due while the game runs show as desktop notifications.
            Vantor::LibnotifyNotifier::Install("Unpark");
        }
        Vantor::SystemLanguage::SetLocalesSource(&engine::PreferredLocales);
        engine::ClipSynth::RegisterAll();
    }
    ~PlatformServices() {
        Vantor::SystemLanguage::SetLocalesSource(nullptr);
        Vantor::LibnotifyNotifier::Uninstall();
        Vantor::ExternalBrowser::SetLauncher(nullptr);
        Vantor::VibrateManager::SetDesktopVibrator(nullptr);
        engine::AudioOutput::Install(nullptr);
        engine::Haptics::SetBackend(nullptr);
        engine::Desktop::SetBackend(nullptr);
    }
};

// Owns the services in the order they must be torn down (physics before its loop).
struct Runtime {
    engine::Scene scene;
    engine::FrameLoop loop{scene};
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::ui::UISystem> ui;
    std::unique_ptr<engine::Renderer> renderer;
    engine::SdlInput sdlInput;

    // every: frames between two renders (headless runs may thin out the null backend's work);
    // 0: only the frames looked at (RenderNow), as a headless run needs no picture otherwise.
    explicit Runtime(std::unique_ptr<engine::Renderer> r, int every = 1) : renderer(std::move(r)) {
        engine::Scene::SetCurrent(&scene);
        physics = std::make_unique<engine::PhysicsWorld>(loop);
        engine::Input::Install(loop);
        ui = std::make_unique<engine::ui::UISystem>(loop);
        ui->SetListEvery(every);  // the draw list is only read by the frames rendered
        engine::Screen::SetResolution(renderer->PixelWidth(), renderer->PixelHeight());
        loop.AddHook(
            engine::FramePhase::Render,
            [this] {
                if (!ui->ListsThisFrame()) return;  // one frame in `every`
                if (auto* camera = engine::Camera::Main()) {
                    renderer->Render(&scene, *camera, &ui->GetDrawList());
                }
            },
            1000);
    }
    // Builds the draw list and renders the current frame (the last one of a run).
    void RenderNow() {
        if (auto* camera = engine::Camera::Main()) renderer->Render(&scene, *camera, &ui->Build());
    }
    ~Runtime() {
        // The console's context goes while the window's GL context is still there.
        engine::immediate::ImmediateLayer::Shutdown();
        scene.Broadcast([](engine::Component& c) { c.OnApplicationQuit(); });
        scene.Clear();
        ui.reset();
        physics.reset();
    }
};

// What the debug console draws with and shows, should the build have one (it makes its ImGui
// context only then).
void BindDebugConsole(Runtime& rt, const AppOptions& options, bool headless) {
    if (options.debugConsole) Vantor::KitServices::SetTesterSwitches(true);
    if (engine::GlWindow* window = headless ? nullptr : engine::GetGlWindow(*rt.renderer)) {
        engine::immediate::ImmediateLayer::SetBackendFactory(
            [window] { return engine::immediate::CreateGlBackend(window->Handle()); });
    }
    rt.renderer->SetOverlay([](int width, int height) {
        if (auto* layer = engine::immediate::ImmediateLayer::Current()) layer->Render(width, height);
    });
    Vantor::GMPlatform& p = Vantor::GMPlatform::Current();
    engine::Renderer* renderer = rt.renderer.get();
    p.drawCalls = [renderer] { return renderer->Stats().drawCalls; };
    // The renderer's levels that can change while it runs: the shadow pass and the share of
    // the pixels the 3D scene is drawn at.
    struct Level {
        const char* name;
        bool shadows;
        float scale;
    };
    static constexpr Level LEVELS[] = {{"Low", false, 0.5f}, {"Medium", true, 0.5f},
                                       {"High", true, 1.0f}};
    p.qualityLevels = [renderer] {
        const std::string buffers = renderer->QualityText();
        std::vector<Vantor::GMQualityLevel> out;
        for (const Level& l : LEVELS) {
            out.push_back({l.name, fmt::format("shadows {}, render scale {}{}{}",
                                               l.shadows ? "on" : "off", l.scale,
                                               buffers.empty() ? "" : ", ", buffers)});
        }
        return out;
    };
    p.qualityLevel = [renderer] {
        const bool shadows = renderer->Settings().shadows;
        if (!shadows) return 0;
        return renderer->RenderScale() < 1.0f ? 1 : 2;
    };
    p.setQualityLevel = [renderer](int level) {
        const Level& l = LEVELS[std::clamp(level, 0, 2)];
        renderer->Settings().shadows = l.shadows;
        renderer->SetRenderScale(l.scale);
    };
    p.version = UNPARK_VERSION;
}

bool TweensRunning() {
    using Vantor::TweenType;
    auto busy = [](const Vantor::TweenEngine& e) {
        return e.Count(TweenType::Frame) + e.Count(TweenType::LateFrame) > 0;
    };
    return busy(Vantor::TweenManager::Engine()) || busy(Brenvale::Tween::Engine());
}

}  // namespace

int RunGame(const AppOptions& options) {
    std::unique_ptr<engine::Renderer> renderer;
    if (!options.headless) {
        engine::WindowOptions wo;
        renderer = engine::CreateGLRenderer(wo);
        if (!renderer)
            std::fprintf(stderr, "unpark: no window could be opened; running headless\n");
    }
    const bool headless = !renderer;
    if (headless) renderer = engine::CreateNullRenderer();

    const PlatformServices services(!headless);
    Runtime rt(std::move(renderer), headless ? options.renderEvery : 1);
    BindDebugConsole(rt, options, headless);
    ScreenTemplates::RegisterAll();
    // The shop buttons open the store screen, built on the first tap.
    Brenvale::StoreUIController::Install();
    // Esc pauses, R restarts, Enter/Space press the main button, Ctrl+Q saves and quits.
    if (!headless) DesktopKeys::Install();
    // The hand cursor and the lit car under the mouse, for a player's mouse only.
    UITouchHandler::HoverFeedback = !headless && !options.autoplay;
    GameScene::Options sceneOptions;
    sceneOptions.levelNumber = options.level;
    // The bot starts where it is told, level 1 by default, whatever progress is stored.
    if (options.autoplay)
        sceneOptions.levelNumber = options.from > 0 ? options.from : options.level.value_or(1);
    GameScene::Register(sceneOptions);
    Vantor::LanguageManager::SetStartupLanguage(options.language);
    // The splash boots the kit and loads the game scene; tools and tests may go straight in.
    if (options.skipSplash) {
        Vantor::VantorManager::Init();
        if (!engine::SceneManager::LoadScene(GameScene::NAME)) return 1;
    } else {
        Vantor::SplashScene::Register();
        if (!engine::SceneManager::LoadScene(Vantor::SplashScene::NAME)) return 1;
    }
    // The store's pictures are drawn from the products' own models, once the game scene is in.
    bool gameSceneSeen = false;
    auto inGameScene = [&] {
        if (gameSceneSeen) return true;
        if (engine::SceneManager::ActiveSceneName() != GameScene::NAME) return false;
        gameSceneSeen = true;
        // A picture the content names but nothing draws is an error of the build, named here.
        SpriteCheck::LogMissing();
        if (const auto* catalogue = Brenvale::StoreController::Database()) {
            for (const auto& e : StorePreviewModels::Of(*catalogue)) {
                engine::SetProductModel(*rt.renderer, e.id, e.mesh, e.paint);
            }
        }
        return true;
    };
    inGameScene();

    std::optional<AutoplayBot> bot;
    if (options.autoplay) {
        // The bot's lines are the output; the log file keeps everything else.
        engine::Log::SetConsoleLevel(engine::LogType::Warning);
        AutoplayBot::Options bo;
        bo.firstLevel = *sceneOptions.levelNumber;
        bo.count = options.count;
        bo.levelTimeout = options.levelTimeout;
        bo.trace = options.autoplayTrace;
        bot.emplace(bo);
    }
    const auto wallStart = std::chrono::steady_clock::now();

    engine::GlWindow* window = headless ? nullptr : engine::GetGlWindow(*rt.renderer);
    if (window) {
        window->SetEventHandler([&rt](const SDL_Event& e) { rt.sdlInput.Translate(e); });
        rt.sdlInput.SetWindowSize(window->Width(), window->Height(), window->PixelWidth(),
                                  window->PixelHeight());
    }

    // A bot run ends when the bot is done; other headless runs after ten seconds.
    const int frames = options.frames.value_or(headless && !bot ? 600 : -1);
    auto last = std::chrono::steady_clock::now();
    int frame = 0;
    for (; frames < 0 || frame < frames; ++frame) {
        float dt = kHeadlessFrameTime;
        if (window) {
            if (!window->PumpEvents()) break;
            rt.sdlInput.SyncTextInput();
            // Vsync paces the loop on a real display, a virtual one does not: the pacer caps
            // the rate either way, and idles while the window is out of sight.
            engine::FrameConditions conditions;
            conditions.targetFps = engine::Time::TargetFrameRate();
            conditions.visible = window->Visible();
            conditions.focused = window->Focused();
            conditions.animating = bot.has_value() || TweensRunning();  // the bot never idles
            auto now = std::chrono::steady_clock::now();
            const double wait = engine::FramePacer::WaitSeconds(
                conditions, std::chrono::duration<double>(now - last).count());
            if (wait > 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                now = std::chrono::steady_clock::now();
            }
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        rt.loop.Step(dt);
        if (engine::Input::QuitRequested()) break;
        // The bot starts playing with the game scene (the splash comes first).
        if (bot && inGameScene()) {
            bot->Tick();
            if (bot->Done()) {
                ++frame;
                break;
            }
        }
    }
    // A headless run that drew no frame along the way still shows its last one.
    if (headless && options.renderEvery == 0) rt.RenderNow();
    // A requested output that was not produced is a failed run, whatever else went well.
    bool outputsWritten = true;
    if (!options.screenshot.empty() && !rt.renderer->SaveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "unpark: the screenshot %s was not written\n",
                     options.screenshot.c_str());
        outputsWritten = false;
    }

    const auto& stats = rt.renderer->Stats();
    std::printf("unpark: %d frames, %.2f s game time, %s, %d draw calls, %d errors\n", frame,
                engine::Time::TimeSinceStart(), headless ? "headless" : "windowed", stats.drawCalls,
                engine::Log::Count(engine::LogType::Error));
    if (!outputsWritten) return kExitOutputMissing;
    if (!bot) return 0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%s, peak memory %.1f MB\n", bot->Summary(wall).c_str(),
                static_cast<double>(engine::ProcessMemory::PeakResidentKilobytes()) / 1024.0);
    return bot->Done() ? bot->ExitCode() : 1;
}
