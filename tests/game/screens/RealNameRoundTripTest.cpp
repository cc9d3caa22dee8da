// The real-name screens in the game scene: from the settings page's play-time rules action
// through the register pane to a verification against a local HTTPS service and back to the
// game, which runs on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ScreensWorld.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/MainPage.h"
#include "game/screens/SettingsPage.h"
#include "kit/compliance/RealNameAuthCanvas.h"
#include "kit/compliance/RealNameAuthConfig.h"
#include "kit/compliance/RealNameAuthManager.h"
#include "support/LocalHttpsServer.h"
#include "support/TempContent.h"

namespace {

using screens_testing::ScreensWorld;
using testing_support::LocalHttpsServer;
using Vantor::RealNameAuthManager;
using Vantor::RealNameAuthPaneId;

// The verification service and a copy of the shipped content that points at it.
struct VerificationService {
    // Runs after both members are built. The server is declared before the content, so its host
    // and certificate file are known when the config entry is written into the copy.
    VerificationService() {
        content.Write("RealNameAuthConfig", "{\"Host\":\"" + server.Host() + "\",\"CAFile\":\"" +
                                                server.CAFile().string() + "\"}");
    }
    // Both answers go out with status 200; only the code field in the body tells a match (1, with
    // a player id) from a refusal (0).
    LocalHttpsServer server{
        [](const LocalHttpsServer::Received& r, int& status, std::string& body) {
            // The search is for raw text, so the request must carry name and idNum side by side in
            // this order. The test types the number with a small x, so the capital X here also
            // checks that it was changed before sending.
            const bool right =
                r.path == Vantor::RealNameAuthConfig::PATH &&
                r.body.find(R"("name":"王小明","idNum":"11010519491231002X")") != std::string::npos;
            status = 200;
            body = right ? R"({"code":1,"data":"player-7"})" : R"({"code":0})";
        }};
    testing_support::TempContent content{testing_support::TempContent::From::Shipped};
};

// VerificationService comes first among the bases, so the server and the copied content exist
// before the game world is built and are destroyed after it.
class RealNameRoundTrip : protected VerificationService, public ScreensWorld {
protected:
    RealNameRoundTrip() {
        // The game world points the content root at the shipped content; the copy holds the
        // same assets and the service's address.
        engine::Resources::SetContentRoot(content.Root());
        // The manager's state is static, so it is cleared before the test as well as after it;
        // nothing from another test in the process can leak in.
        RealNameAuthManager::ResetForTests();
        // A fixed clock, 2 March 2022 at 15:00, keeps the expected age from changing with the real
        // date.
        RealNameAuthManager::SetClock([] {
            Vantor::LocalDateTime t;
            t.date = std::chrono::year_month_day{std::chrono::year(2022), std::chrono::month(3),
                                                 std::chrono::day(2)};
            t.hour = 15;
            return t;
        });
    }
    ~RealNameRoundTrip() override {
        RealNameAuthManager::SetClock({});
        RealNameAuthManager::ResetForTests();
    }
    // Enters text as a player would: a press and release at the field's centre gives it the focus,
    // then the text goes to whatever has the focus. The rect is synced first so that the centre
    // comes from the current layout.
    void Type(const engine::Ref<engine::ui::InputField>& field, const std::string& text) {
        auto* rect = engine::ui::RectTransform::Of(field->GetGameObject());
        rect->Sync();
        const engine::Vec2 p = rect->WorldRect().Center();
        ui.Events().PointerDown(0, p);
        ui.Events().PointerUp(0, p);
        ui.Events().TextInput(text);
        Step();
    }
};

TEST_F(RealNameRoundTrip, FromTheSettingsPageThroughRegisterAndBackToTheGame) {
    StartLevels(3, 2);
    services.switchesOn = {"real_name_certification_switch"};
    auto* main = PageOf<MainPage>(UIPages::Page::Main);
    ASSERT_NE(main, nullptr);
    Tap(main->settingsButton.Get());
    StepSeconds(0.6f);
    auto* settings = PageOf<SettingsPage>(UIPages::Page::Settings);
    ASSERT_NE(settings, nullptr);

    settings->OnFangChenMiXinxiClick();
    Vantor::RealNameAuthCanvas* canvas = RealNameAuthManager::Canvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->IsShowing(RealNameAuthPaneId::Info));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Tap(canvas->info_btnRenewInfo.Get());
    ASSERT_TRUE(canvas->IsShowing(RealNameAuthPaneId::Register));
    Type(canvas->register_inputFieldName, "王小明");
    Type(canvas->register_inputFieldID, "11010519491231002x");
    Tap(canvas->register_btnRegister.Get());

    // The reply travels over a real connection, so the wait is bounded by wall-clock time and not
    // by game frames. Either result pane ends it, so a refusal shows up at once in the assertion
    // below instead of after ten seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!canvas->IsShowing(RealNameAuthPaneId::RegisterSucc) &&
           !canvas->IsShowing(RealNameAuthPaneId::RegisterFail) &&
           std::chrono::steady_clock::now() < until) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(canvas->IsShowing(RealNameAuthPaneId::RegisterSucc));
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(RealNameAuthManager::RealNameAuthPlayerId(), "player-7");
    // The birth date inside the number is 1949-12-31. 2022 - 1949 gives 73, less one because the
    // birthday has not come round by 2 March: 72.
    EXPECT_EQ(RealNameAuthManager::RealNameAuthAge(), 72);

    Tap(canvas->registerSucc_btnContinuePlay.Get());
    EXPECT_FALSE(canvas->GetGameObject()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);  // the game runs on

    // Opened again after success, the info pane shows masked data: the first character of the
    // name, and the first four and last four of the number's 18 characters with ten stars between.
    settings->OnFangChenMiXinxiClick();
    EXPECT_EQ(canvas->info_textName->GetText(), "王**");
    EXPECT_EQ(canvas->info_textIDCard->GetText(), "1101**********002X");
    EXPECT_EQ(canvas->info_textAge->GetText(), "72");
}

}  // namespace
