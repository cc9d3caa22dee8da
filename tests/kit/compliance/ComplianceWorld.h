// ComplianceWorld: the compliance screens on a fresh engine with a UI system fed from the input
// queue, a scratch preference store, a content folder of the kit's assets, app services with
// the real-name switch on, and a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "kit/bridge/AppManager.h"
#include "kit/compliance/CivilDate.h"
#include "kit/compliance/RealNameAuthCanvas.h"
#include "kit/compliance/RealNameAuthManager.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/Singleton.h"
#include "kit/core/TimeManager.h"
#include "kit/tween/TweenManager.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpsServer.h"
#include "support/LogCapture.h"
#include "support/ScratchPrefs.h"
#include "support/StubHandlers.h"
#include "support/TempContent.h"

namespace compliance_testing {

using Vantor::RealNameAuthCanvas;
using Vantor::RealNameAuthManager;
using Vantor::RealNameAuthPaneId;

inline std::chrono::year_month_day Date(int y, unsigned m, unsigned d) {
    return std::chrono::year_month_day{std::chrono::year(y), std::chrono::month(m),
                                       std::chrono::day(d)};
}

// App services whose remote switch the test turns; counts requests to leave the game.
class SwitchApp : public testing_support::StubApp {
public:
    bool realNameSwitch = true;
    int exits = 0;
    bool GetBool(std::string_view key) override {
        return key == RealNameAuthManager::SWITCH && realNameSwitch;
    }
    void ExitGame() override { ++exits; }
};

class ComplianceWorld : public testing_support::EngineFixture {
protected:
    static constexpr const char* APP_KEY = "k-5ecret-app-key";

    ComplianceWorld() : prefs([] { Vantor::GameSettingsPrefs::ClearCaches(); }) {
        engine::Input::Reset();
        ui.emplace(loop);
        engine::Input::Install(loop);
        engine::Screen::SetResolution(1080, 1920);
        Vantor::SingletonBase::ResetAll();
        RealNameAuthManager::ResetForTests();
        Vantor::TimeManager::TimeScale = 1;
        engine::Time::SetTimeScale(1);
        Vantor::TweenManager::Init(300, 30, 0, false);
        content.Write("AppConfig", std::string(R"({"KelvaneWebConfigKey":")") + APP_KEY +
                                       R"(","ProtocolURL":"https://example.com/agreement",)"
                                       R"("PrivacyURL":"https://example.com/privacy"})");
        content.Write("PlayTimeCalendar", ShippedAsset("PlayTimeCalendar"));
        content.Write("RealNameAuthConfig", R"({"Host":""})");
        Vantor::AppManager::SetHandler(&app);
        SetNow(Date(2022, 3, 2), 15);  // a Wednesday afternoon
    }
    ~ComplianceWorld() override {
        RealNameAuthManager::SetClock({});
        scene.Clear();
        RealNameAuthManager::ResetForTests();
        Vantor::AppManager::SetHandler(nullptr);
        Vantor::SingletonBase::ResetAll();
        ui.reset();
        engine::Input::Reset();
        engine::Resources::ClearTemplates();
        engine::Screen::Reset();
        engine::Time::SetTimeScale(1);
    }

    static std::string ShippedAsset(const std::string& name) {
        std::ifstream in(std::string(UNPARK_CONTENT_DIR) + "/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void SetNow(std::chrono::year_month_day date, int hour, int minute = 0) {
        now = {date, hour, minute};
        RealNameAuthManager::SetClock([this] { return now; });
    }

    // The verification service is this server, trusted through its own certificate.
    void UseServer(const testing_support::LocalHttpsServer& server, const std::string& caFile = "",
                   float requestTimeout = 20) {
        content.Write("RealNameAuthConfig",
                      "{\"Host\":\"" + server.Host() + "\",\"CAFile\":\"" +
                          (caFile.empty() ? server.CAFile().string() : caFile) +
                          "\",\"RequestTimeout\":" + std::to_string(requestTimeout) + "}");
    }

    RealNameAuthCanvas* Canvas() { return RealNameAuthManager::Canvas(); }
    bool Showing(RealNameAuthPaneId pane) { return Canvas() && Canvas()->IsShowing(pane); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) {
        return o && o->ActiveInHierarchy();
    }
    template <typename T>
    static bool Shown(const engine::Ref<T>& c) {
        return c && c->GetGameObject()->ActiveInHierarchy();
    }

    static engine::Vec2 CentreOf(const engine::Component* c) {
        auto* rect = engine::ui::RectTransform::Of(c->GetGameObject());
        rect->Sync();
        return rect->WorldRect().Center();
    }
    engine::InputQueue& queue() { return engine::InputQueue::Main(); }

    // A tap on the control through the input queue, delivered over the next frames.
    template <typename T>
    void Tap(const engine::Ref<T>& control) {
        ASSERT_TRUE(control) << "no such control";
        queue().Tap(CentreOf(control.Get()), engine::Time::FrameCount() + 1);
        Step(3);
    }
    // Selects the field by a tap, types the text as the platform's text input would, and
    // ends the edit with Return.
    void Type(const engine::Ref<engine::ui::InputField>& field, const std::string& text) {
        Tap(field);
        queue().PushText(text, engine::Time::FrameCount() + 1);
        queue().KeyDown(engine::Key::Return, engine::Time::FrameCount() + 2);
        Step(3);
    }
    void FillIn(const std::string& name, const std::string& id) {
        Type(Canvas()->register_inputFieldName, name);
        Type(Canvas()->register_inputFieldID, id);
    }

    // Frames of 1/60 s with a little real time between them for the network, until the
    // predicate holds or `seconds` of real time have gone.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool WaitingTipUp() { return Canvas() && Shown(Canvas()->waitingTip); }

    testing_support::TempContent content;
    testing_support::ScratchPrefs prefs;
    SwitchApp app;
    std::optional<engine::ui::UISystem> ui;
    Vantor::LocalDateTime now;
};

}  // namespace compliance_testing
