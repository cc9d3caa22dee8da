// The debug console's cost per frame on the headless frame loop (null immediate backend: the
// CPU side of building the ImGui frame), by mode: 0 no console; 1 the console hidden (its
// corner texts and gm button showing on their canvas); 2 shown expanded on the Console tab
// with 200 captured lines; 3 hidden with its corner canvas off (the console's own work alone).
// The goal: hidden costs nothing measurable, shown stays under 0.3 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/immediate/ImmediateLayer.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/Singleton.h"
#include "kit/debug/GMManager.h"
#include "kit/pages/PopUpBg.h"

namespace {

enum class Console { None, Hidden, ShownConsoleTab, HiddenNoCanvas };

struct World {
    engine::Scene scene;
    engine::FrameLoop loop{scene};
    std::unique_ptr<engine::ui::UISystem> ui;

    World() {
        engine::Scene::SetCurrent(&scene);
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        engine::Input::Reset();
        engine::Input::Install(loop);
        engine::Screen::SetResolution(720, 1280);
        engine::Log::SetConsoleLevel(engine::LogType::Error);
        ui = std::make_unique<engine::ui::UISystem>(loop);
        Vantor::PopUpBg::RegisterDefaultTemplate();
    }
    ~World() {
        scene.Clear();
        engine::immediate::ImmediateLayer::Shutdown();
        Vantor::KitServices::SetTesterSwitches(false);
        Vantor::KitServices::GMDrawers().clear();
        Vantor::SingletonBase::ResetAll();
        engine::Input::Reset();
    }
    void Step(int frames = 1) { loop.Run(frames, 1.0f / 60.0f); }
    void Press(std::string_view label) {
        auto& context = engine::immediate::ImmediateLayer::Current()->Context();
        const auto at = context.ItemCentre(label);
        if (!at) return;
        engine::InputQueue::Main().PointerMove(*at);
        engine::InputQueue::Main().Tap(*at, engine::Time::FrameCount() + 1);
        Step(3);
    }
};

void BM_ConsoleFrame(benchmark::State& state) {
    const auto mode = static_cast<Console>(state.range(0));
    World world;
    if (mode != Console::None) {
        Vantor::KitServices::SetTesterSwitches(true);
        Vantor::GMManager::Init();
        world.Step(2);
        Vantor::GMManager* gm = Vantor::GMManager::Current();
        for (int i = 0; i < 200; ++i) {
            const std::string line = "captured line " + std::to_string(i) + " of the bench run";
            if (i % 10 == 0) {
                engine::Log::Warning(line);
            } else {
                engine::Log::Info(line);
            }
        }
        world.Step();
        if (mode == Console::HiddenNoCanvas && gm)
            gm->GetGameObject()->GetComponent<engine::ui::Canvas>()->SetEnabled(false);
        if (mode == Console::ShownConsoleTab && gm) {
            gm->OnGMClick();
            world.Step(2);
            world.Press("FPS:");
            world.Press("Console");
            if (gm->CurrentTab() != Vantor::DebugType::Console)
                state.SkipWithError("the Console tab did not open");
        }
    }
    for (auto _ : state) world.Step();
    if (auto* layer = engine::immediate::ImmediateLayer::Current())
        state.counters["imgui_frames"] = static_cast<double>(layer->FramesBuilt());
}

BENCHMARK(BM_ConsoleFrame)
    ->Arg(static_cast<int>(Console::None))
    ->Arg(static_cast<int>(Console::Hidden))
    ->Arg(static_cast<int>(Console::ShownConsoleTab))
    ->Arg(static_cast<int>(Console::HiddenNoCanvas))
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
