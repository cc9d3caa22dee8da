// The real-name canvas through input events: its panes by path, typed entries and their
// filters, the warnings, the remembered entries, the continue/exit choice, and quitting.
#include <gtest/gtest.h>

#include "ComplianceWorld.h"
#include "engine/ui/Text.h"

namespace compliance_testing {
namespace {

using testing_support::LocalHttpsServer;

// A number that passes the structural checks, so a test using it fails on the name or on the
// server's answer, not on the number.
constexpr const char* ID = "11010519491231002X";

// Drives the canvas by taps and typed text through the input queue, and reads the result from its
// controls. The canvas is made on first use and then reused, so its pointer stays good while panes
// change.
class RealNameCanvas : public ComplianceWorld {
protected:
    RealNameAuthCanvas* OpenRegister() {
        RealNameAuthManager::OpenPane(RealNameAuthPaneId::Register);
        return Canvas();
    }
};

// Opens each pane in turn and looks at all five after each step, so a pane left open by the one
// before is caught.
TEST_F(RealNameCanvas, IsMadeOnceWithItsFivePanesAndShowsOnlyTheOneAsked) {
    RealNameAuthCanvas* canvas = OpenRegister();
    ASSERT_NE(canvas, nullptr);
    for (auto pane : {RealNameAuthPaneId::Register, RealNameAuthPaneId::RegisterSucc,
                      RealNameAuthPaneId::RegisterFail, RealNameAuthPaneId::Info,
                      RealNameAuthPaneId::TimeLimit}) {
        SCOPED_TRACE(std::string(RealNameAuthCanvas::PanePath(pane)));
        // The pane held by the canvas must be the very object found under its path, so renaming a
        // node in the hierarchy breaks this.
        ASSERT_EQ(canvas->Pane(pane),
                  canvas->GetGameObject()->Find(RealNameAuthCanvas::PanePath(pane)));
        RealNameAuthManager::OpenPane(pane);
        EXPECT_EQ(Canvas(), canvas);
        for (auto other : {RealNameAuthPaneId::Register, RealNameAuthPaneId::RegisterSucc,
                           RealNameAuthPaneId::RegisterFail, RealNameAuthPaneId::Info,
                           RealNameAuthPaneId::TimeLimit}) {
            EXPECT_EQ(Showing(other), other == pane);
        }
    }
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

// The number field drops the dash, spaces and letters other than x, turns x into X and stops at 18
// characters: 17 digits and the X are kept, and the trailing 9999 no longer fits.
TEST_F(RealNameCanvas, TypedTextArrivesAsUtf8AndTheNumberFieldTakesDigitsAndXOnly) {
    RealNameAuthCanvas* canvas = OpenRegister();
    Type(canvas->register_inputFieldName, "王小明");
    Type(canvas->register_inputFieldID, "1101-0519 4912 3100ab2x9999");
    EXPECT_EQ(canvas->register_inputFieldName->GetText(), "王小明");
    EXPECT_EQ(canvas->register_inputFieldID->GetText(), "11010519491231002X");
    Type(canvas->register_inputFieldID, "5");  // already 18 characters
    EXPECT_EQ(canvas->register_inputFieldID->GetText(), "11010519491231002X");
}

// An entry pair and the warning expected beside each field. The two are independent: both can show
// at once.
struct WarningCase {
    const char* name;
    const char* id;
    bool nameWarning;
    bool idWarning;
};

void PrintTo(const WarningCase& c, std::ostream* out) {
    *out << '"' << c.name << "\" \"" << c.id << '"';
}

class RegisterWarnings : public RealNameCanvas,
                         public ::testing::WithParamInterface<WarningCase> {};

// Bad entries are stopped before the network: the pane stays, no waiting tip appears and the
// server has seen no request.
TEST_P(RegisterWarnings, ShowWhichEntryIsWrongAndNothingIsSent) {
    const WarningCase c = GetParam();
    LocalHttpsServer server(nullptr);
    // The service has to be configured before the tap; without a host, an empty request list would
    // prove nothing.
    UseServer(server);
    RealNameAuthCanvas* canvas = OpenRegister();
    FillIn(c.name, c.id);
    Tap(canvas->register_btnRegister);
    // Extra frames give a request sent by mistake time to start before the list is read.
    Step(30);
    EXPECT_EQ(Shown(canvas->register_textWarningName), c.nameWarning);
    EXPECT_EQ(Shown(canvas->register_textWarningID), c.idWarning);
    EXPECT_TRUE(Showing(RealNameAuthPaneId::Register));
    EXPECT_FALSE(WaitingTipUp());
    EXPECT_TRUE(server.Requests().empty());
}

// Covers a missing name, a name of spaces, a number one character short, a number whose last digit
// should be 0 instead of 9, and both entries wrong.
INSTANTIATE_TEST_SUITE_P(Table, RegisterWarnings,
                         ::testing::Values(WarningCase{"", ID, true, false},
                                           WarningCase{"   ", ID, true, false},
                                           WarningCase{"王小明", "11010519491231002", false, true},
                                           WarningCase{"王小明", "110105199001010019", false, true},
                                           WarningCase{"", "1234", true, true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The server answers with code 0, which leads to the failure pane. Trying again restores the
// submitted entries from what the canvas remembers, and shows no warnings.
TEST_F(RealNameCanvas, TryingAgainAfterAFailureShowsThePreviousEntries) {
    LocalHttpsServer server(
        [](const LocalHttpsServer::Received&, int&, std::string& body) { body = R"({"code":0})"; });
    UseServer(server);
    RealNameAuthCanvas* canvas = OpenRegister();
    FillIn("王小明", ID);
    Tap(canvas->register_btnRegister);
    // The answer arrives in real time over a socket, so this waits on the pane and not on a fixed
    // number of frames.
    ASSERT_TRUE(StepUntil([&] { return Showing(RealNameAuthPaneId::RegisterFail); }));
    // Whatever the fields hold now, trying again puts back what was submitted.
    canvas->register_inputFieldName->SetTextWithoutNotify("");
    Tap(canvas->registerFail_btnTryAgain);
    ASSERT_TRUE(Showing(RealNameAuthPaneId::Register));
    EXPECT_EQ(canvas->register_inputFieldName->GetText(), "王小明");
    EXPECT_EQ(canvas->register_inputFieldID->GetText(), ID);
    EXPECT_FALSE(Shown(canvas->register_textWarningName));
    EXPECT_FALSE(Shown(canvas->register_textWarningID));
}

// Follows the way from registering to the information pane and back. Visiting that pane turns the
// quit button of the register pane into a continue button and empties the entries, so another
// identity starts from blank fields.
TEST_F(RealNameCanvas, TheInformationPaneClearsTheEntriesAndOpensTheWayBackToTheGame) {
    RealNameAuthManager::SetRealNameAuthRealName("王小明");
    RealNameAuthManager::SetRealNameAuthIDCard(ID);
    // Fits the number and the clock: born 1949-12-31, the player is 72 on 2022-03-02. The pane
    // shows this stored value.
    RealNameAuthManager::SetRealNameAuthAge(72);
    RealNameAuthManager::SetRealNameAuthIsAdult(true);
    RealNameAuthCanvas* canvas = OpenRegister();
    // Before the information pane: register or quit only.
    EXPECT_TRUE(Shown(canvas->register_btnExit));
    EXPECT_FALSE(Shown(canvas->register_btnContinuePlay));
    // Leaves a refused attempt in the fields, so that the clearing checked below has something to
    // clear.
    FillIn("李四", "1234");
    Tap(canvas->register_btnRegister);

    // Opening the pane through this call, not OpenPane, is what fills in the masked identity.
    RealNameAuthManager::ShowRealNameAuthInfo();
    ASSERT_TRUE(Showing(RealNameAuthPaneId::Info));
    EXPECT_EQ(canvas->info_textName->GetText(), "王**");
    EXPECT_EQ(canvas->info_textIDCard->GetText(), "1101**********002X");
    EXPECT_EQ(canvas->info_textAge->GetText(), "72");
    EXPECT_TRUE(canvas->inputRealName.empty());
    EXPECT_TRUE(canvas->inputIDCard.empty());

    Tap(canvas->info_btnRenewInfo);
    ASSERT_TRUE(Showing(RealNameAuthPaneId::Register));
    EXPECT_EQ(canvas->register_inputFieldName->GetText(), "");
    EXPECT_EQ(canvas->register_inputFieldID->GetText(), "");
    EXPECT_TRUE(Shown(canvas->register_btnContinuePlay));
    EXPECT_FALSE(Shown(canvas->register_btnExit));
    Tap(canvas->register_btnContinuePlay);
    EXPECT_FALSE(canvas->GetGameObject()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The choice stays for the process.
    RealNameAuthManager::OpenPane(RealNameAuthPaneId::Register);
    // Opening the register pane directly does not bring the quit button back.
    EXPECT_TRUE(Shown(canvas->register_btnContinuePlay));
}

// The hour is right but Wednesday is not a free day, so continuing leads to the time limit pane
// and the game stays paused. Registering anew is still possible from there.
TEST_F(RealNameCanvas, GoingBackToTheGameIsRefusedWhileTheMinorsTimeIsOver) {
    RealNameAuthManager::SetIsRealNameAuthed(true);
    RealNameAuthManager::SetRealNameAuthAge(14);
    SetNow(Date(2022, 3, 2), 20, 30);  // a Wednesday
    RealNameAuthManager::ShowRealNameAuthInfo();
    Tap(Canvas()->info_btnContinuePlay);
    EXPECT_TRUE(Showing(RealNameAuthPaneId::TimeLimit));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Canvas()->timeLimit_textTip->GetText(),
              "根据国家要求，您的实名信息为14岁，当前时段不允许进入游戏。");
    Tap(Canvas()->timeLimit_btnRenewInfo);
    EXPECT_TRUE(Showing(RealNameAuthPaneId::Register));
}

// Both quit buttons must do two things: set the quit request that ends the frame loop and call the
// host's ExitGame once.
TEST_F(RealNameCanvas, TheQuitButtonsAskTheHostToCloseAndEndTheFrameLoop) {
    for (bool fromTimeLimit : {false, true}) {
        SCOPED_TRACE(fromTimeLimit ? "time limit" : "register");
        // The quit request from the first pass would still be set, so input is reset and the UI
        // system rebuilt on the loop for each pass.
        engine::Input::Reset();
        engine::Input::Install(loop);
        ui.reset();
        ui.emplace(loop);
        // The counter runs on across both passes, so the increase is checked and not the total.
        const int exits = app.exits;
        RealNameAuthManager::OpenPane(fromTimeLimit ? RealNameAuthPaneId::TimeLimit
                                                    : RealNameAuthPaneId::Register);
        EXPECT_FALSE(engine::Input::QuitRequested());
        Tap(fromTimeLimit ? Canvas()->timeLimit_btnExit : Canvas()->register_btnExit);
        EXPECT_TRUE(engine::Input::QuitRequested());
        EXPECT_EQ(app.exits, exits + 1);
    }
}

}  // namespace
}  // namespace compliance_testing
