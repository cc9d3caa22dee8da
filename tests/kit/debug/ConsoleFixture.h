// ConsoleFixture: the headless game scene with the UI, a 720x1280 screen and the tester
// switches on or off, and helpers that press the console's buttons through the input queue.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/immediate/ImmediateLayer.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/UISystem.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/TimeManager.h"
#include "kit/debug/GMManager.h"
#include "kit/debug/TimeGMHelper.h"
#include "kit/debug/GMPlatform.h"
#include "support/GameWorld.h"

namespace console_testing {

class ConsoleWorld : public game_testing::GameWorld {
protected:
    explicit ConsoleWorld(bool testerSwitches = true) {
        engine::Screen::SetResolution(720, 1280);
        Vantor::KitServices::GMDrawers().clear();
        Vantor::KitServices::SetTesterSwitches(testerSwitches);
        ui = std::make_unique<engine::ui::UISystem>(loop);
    }
    ~ConsoleWorld() override {
        scene.Clear();
        engine::immediate::ImmediateLayer::Shutdown();
        Vantor::KitServices::GMDrawers().clear();
        Vantor::KitServices::SetTesterSwitches(false);
        Vantor::TimeManager::TimeScale = 1.0f;
        engine::Time::SetTimeScale(1.0f);
        Vantor::GMManager::_guiScaleFactor = -1.0f;
        ui.reset();
        engine::Screen::Reset();
    }

    // The console as the app starts it (step 3, then the time manager's commands at step 4),
    // on a level, its first frames run.
    Vantor::GMManager* StartConsole() {
        Start(Database({RowLevel(3)}));
        Vantor::GMManager::Init();
        if (const auto* build = Vantor::KitServices::Build(); build && build->IsGMEnabled)
            Vantor::KitServices::AddGMDrawer(Vantor::TimeGMHelper::RegisterGMHelper);
        Settle();
        return Vantor::GMManager::Current();
    }

    engine::immediate::ImmediateContext& Context() {
        return engine::immediate::ImmediateLayer::Current()->Context();
    }

    // Taps the console item drawn last frame under `label`; false when it is not on screen.
    bool Press(std::string_view label) {
        const std::optional<engine::Vec2> at = Context().ItemCentre(label);
        if (!at) return false;
        engine::InputQueue::Main().PointerMove(*at);
        Step();
        engine::InputQueue::Main().PointerDown(*at);
        Step();
        engine::InputQueue::Main().PointerUp(*at);
        Step(2);
        return true;
    }

    engine::PhysicsWorld physics{loop};
    std::unique_ptr<engine::ui::UISystem> ui;
};

}  // namespace console_testing
