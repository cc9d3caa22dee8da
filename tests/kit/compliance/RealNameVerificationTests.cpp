// Verification round trips through the real screens against a local HTTPS server: what is
// sent, what each kind of answer leads to, what is stored, and what reaches the log.
#include <gtest/gtest.h>

#include "ComplianceWorld.h"
#include "engine/ui/Text.h"
#include "kit/compliance/RealNameAuthConfig.h"

namespace compliance_testing {
namespace {

using testing_support::LocalHttpsServer;

// Three multi-byte characters, so the round trip also covers UTF-8. The first one alone is
// searched for in the log further down.
constexpr const char* NAME = "王小明";
constexpr const char* ID = "11010519491231002X";  // born 31 December 1949

// What the service must receive for NAME and ID from this installation.
std::string ExpectedBody() {
    // The raw string is cut around the ai value because that value belongs to the installation and
    // must be asked for at run time. The pieces must join without any space, since the service
    // compares whole bodies.
    return std::string(
               R"({"appKey":"k-5ecret-app-key","name":"王小明","idNum":"11010519491231002X","ai":")") +
           RealNameAuthManager::RealNameAuthAIKey() + R"(","userId":"0"})";
}

// A service that answers `answer` (with `status`) only to a request with the right path, both
// headers and the exact body, and 400 to anything else.
LocalHttpsServer::Handler Service(std::string answer, int status = 200) {
    // The answer and status are captured by value because the server keeps the handler after
    // Service has returned. ExpectedBody is evaluated for each request, not when the handler is
    // made.
    return [answer, status](const LocalHttpsServer::Received& r, int& code, std::string& body) {
        const bool right = r.path == Vantor::RealNameAuthConfig::PATH &&
                           r.contentType == "application/json;charset=utf-8" &&
                           r.accept == "application/json" && r.body == ExpectedBody();
        // A malformed request gets 400 and code -400, so a test that reaches the success pane has
        // also proved the path, both headers and the body.
        code = right ? status : 400;
        body = right ? answer : R"({"code":-400})";
    };
}

// Drives one verification from typing to result. A test first points the game at its server with
// UseServer, then calls Submit, then steps frames until Answered, and only then looks at panes and
// stored values.
class Verification : public ComplianceWorld {
protected:
    // The register pane, filled in through typed text, submitted by its button.
    void Submit(const std::string& name = NAME, const std::string& id = ID) {
        // The pane has to be open before its fields are filled. A failed ASSERT here leaves only
        // Submit, not the test that called it.
        RealNameAuthManager::OpenPane(RealNameAuthPaneId::Register);
        ASSERT_TRUE(Showing(RealNameAuthPaneId::Register));
        FillIn(name, id);
        Tap(Canvas()->register_btnRegister);
    }
    // True for either result pane, so a wrong outcome ends the wait at once and the test's own
    // check on the pane reports it.
    bool Answered() {
        return Showing(RealNameAuthPaneId::RegisterSucc) ||
               Showing(RealNameAuthPaneId::RegisterFail);
    }
    // Checks every stored piece, not just the authed flag, so a failure that leaves a half-written
    // identity behind is caught. An age of 0 stands for no identity.
    static void ExpectNothingStored() {
        EXPECT_FALSE(RealNameAuthManager::IsRealNameAuthed());
        EXPECT_EQ(RealNameAuthManager::RealNameAuthRealName(), "");
        EXPECT_EQ(RealNameAuthManager::RealNameAuthIDCard(), "");
        EXPECT_EQ(RealNameAuthManager::RealNameAuthPlayerId(), "");
        EXPECT_EQ(RealNameAuthManager::RealNameAuthAge(), 0);
    }
};

TEST_F(Verification, CodeOneStoresTheIdentityAndShowsSuccessAndItSurvivesARestart) {
    SetNow(Date(2022, 3, 2), 15);
    LocalHttpsServer server(Service(R"({"code":1,"data":"player-42"})"));
    UseServer(server);
    Submit();
    // No frame has been stepped yet, so the tip must already come up while the button tap is
    // handled.
    EXPECT_TRUE(WaitingTipUp());
    ASSERT_TRUE(StepUntil([&] { return Answered(); }));
    EXPECT_TRUE(Showing(RealNameAuthPaneId::RegisterSucc));
    EXPECT_FALSE(WaitingTipUp());
    // Exactly one request: a silent second try would show up here.
    ASSERT_EQ(server.Requests().size(), 1u);
    // The restart comes before the reads below, so they test what was stored and not what was
    // still in memory.
    prefs.Restart();
    EXPECT_TRUE(RealNameAuthManager::IsRealNameAuthed());
    EXPECT_EQ(RealNameAuthManager::RealNameAuthRealName(), NAME);
    EXPECT_EQ(RealNameAuthManager::RealNameAuthIDCard(), ID);
    EXPECT_EQ(RealNameAuthManager::RealNameAuthPlayerId(), "player-42");
    // 2022 - 1949 = 73, but on 2 March the birthday of 31 December is still to come, so the age is
    // 72.
    EXPECT_EQ(RealNameAuthManager::RealNameAuthAge(), 72);
    EXPECT_TRUE(RealNameAuthManager::RealNameAuthIsAdult());
    // An adult goes back to the game, which runs again.
    Tap(Canvas()->registerSucc_btnContinuePlay);
    EXPECT_FALSE(Canvas()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The answer is a std::string, unlike the body in ResponseCase, because one row builds its text at
// run time.
struct FailureCase {
    const char* why;
    std::string answer;
    int status;
};

// Prints the short reason, which keeps the 70 KiB row out of the test output.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.why;
}

// The fixture already brings in ::testing::Test through Verification, so the parameter comes from
// WithParamInterface. TestWithParam would add a second Test base.
class FailedVerification : public Verification,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedVerification, ShowsTheFailurePaneAndStoresNothing) {
    const FailureCase c = GetParam();
    LocalHttpsServer server(Service(c.answer, c.status));
    UseServer(server);
    Submit();
    ASSERT_TRUE(StepUntil([&] { return Answered(); })) << c.why;
    EXPECT_TRUE(Showing(RealNameAuthPaneId::RegisterFail)) << c.why;
    EXPECT_FALSE(WaitingTipUp());
    EXPECT_EQ(server.Requests().size(), 1u);
    ExpectNothingStored();
}

// Two rows carry code 1 in well-formed JSON, so one thing alone can make each fail: the status 500
// in one, and the size in the other, whose padding is 70 * 1024 = 71680 characters.
INSTANTIATE_TEST_SUITE_P(
    Answers, FailedVerification,
    ::testing::Values(FailureCase{"code 0", R"({"code":0,"msg":"mismatch"})", 200},
                      FailureCase{"a JSON array", R"([{"code":1}])", 200},
                      FailureCase{"broken JSON", R"({"code":1,)", 200},
                      FailureCase{"HTTP 500", R"({"code":1})", 500},
                      FailureCase{"a body over the cap",
                                  R"({"code":1,"pad":")" + std::string(70 * 1024, 'a') + "\"}",
                                  200}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Verification, AServerWhoseCertificateIsNotTrustedGetsNothingAndNothingIsStored) {
    LocalHttpsServer server(Service(R"({"code":1})"));
    // This second server exists only to lend its CA file. It gets no handler because no request is
    // meant to reach it.
    LocalHttpsServer other(nullptr);
    UseServer(server, other.CAFile().string());
    testing_support::ErrorCapture errors;
    Submit();
    ASSERT_TRUE(StepUntil([&] { return Answered(); }));
    EXPECT_TRUE(Showing(RealNameAuthPaneId::RegisterFail));
    // The TLS handshake fails before any HTTP is sent, so the identity never leaves the client.
    EXPECT_TRUE(server.Requests().empty());
    ExpectNothingStored();
    ASSERT_EQ(errors.lines.size(), 1u);
    // rfind with position 0 can match only at the very start, which makes this a "begins with"
    // check.
    EXPECT_EQ(errors.lines[0].rfind("RealNameAuthManager RealNameCertify error : ", 0), 0u)
        << errors.lines[0];
}

TEST_F(Verification, TheWaitingTipGivesUpAfterSixAndAHalfSecondsAndTheLateAnswerStillCounts) {
    LocalHttpsServer server(Service(R"({"code":1,"data":"late"})"));
    // Held before Submit, so the request arrives and is recorded while its answer waits for
    // Release.
    server.Hold();
    UseServer(server);
    Submit();
    ASSERT_TRUE(StepUntil([&] { return !server.Requests().empty(); }));
    // Frames of 1/60 s: the tip's clock is the frame loop's real (unscaled) time.
    const double shownAt = Canvas()->loadingShowStartTime;
    // At 1/60 s a frame, stepping stops between 6.4 and about 6.417 s, still short of the 6.5 s
    // limit. The further 0.2 s then carries the clock to about 6.6 s, past it.
    StepUntil([&] { return engine::Time::UnscaledTime() - shownAt >= 6.4; });
    EXPECT_TRUE(WaitingTipUp());
    StepSeconds(0.2f);
    EXPECT_FALSE(WaitingTipUp());
    EXPECT_TRUE(Showing(RealNameAuthPaneId::Register));  // still usable
    EXPECT_EQ(Canvas()->register_inputFieldName->GetText(), NAME);
    // Hiding the tip did not cancel the request: the answer released now still opens the success
    // pane and stores its player id.
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return Answered(); }));
    EXPECT_TRUE(Showing(RealNameAuthPaneId::RegisterSucc));
    EXPECT_EQ(RealNameAuthManager::RealNameAuthPlayerId(), "late");
}

TEST_F(Verification, AServerThatNeverAnswersEndsInFailureAtTheRequestTimeout) {
    LocalHttpsServer server(Service(R"({"code":1})"));
    server.Hold();
    // The last argument cuts the request timeout to half a second, so the wait ends through the
    // timeout while the server still holds its answer.
    UseServer(server, "", 0.5f);
    Submit();
    ASSERT_TRUE(StepUntil([&] { return Answered(); }));
    EXPECT_TRUE(Showing(RealNameAuthPaneId::RegisterFail));
    ExpectNothingStored();
    // Released only after the checks, so no answer can have caused the result above.
    server.Release();
}

TEST_F(Verification, AnEmptyHostFailsAtOnceWithOneLine) {
    content.Write("RealNameAuthConfig", R"({"Host":""})");
    RealNameAuthManager::OpenPane(RealNameAuthPaneId::Register);
    FillIn(NAME, ID);
    // Capturing starts after the pane is open and filled in, so the single error counted below
    // comes from the tap.
    testing_support::LogCapture log;
    Tap(Canvas()->register_btnRegister);
    // There is no StepUntil before this check: with no host to call, the failure pane must be up
    // by the time the tap returns.
    EXPECT_TRUE(Showing(RealNameAuthPaneId::RegisterFail));
    EXPECT_FALSE(WaitingTipUp());
    ExpectNothingStored();
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.AnyContains("RealNameAuthConfig.Host")) << ::testing::PrintToString(log.lines);
}

TEST_F(Verification, NoLogLineEverHoldsTheKeyTheNameOrTheNumber) {
    // The service even echoes the identity back; the logged answer must not carry it.
    const std::string echo =
        std::string(R"({"code":1,"data":"p-7","echo":")") + NAME + " " + ID + "\"}";
    LocalHttpsServer server(Service(echo));
    UseServer(server);
    testing_support::LogCapture log;
    Submit();
    ASSERT_TRUE(StepUntil([&] { return Answered(); }));
    ASSERT_TRUE(Showing(RealNameAuthPaneId::RegisterSucc));
    Tap(Canvas()->registerSucc_btnContinuePlay);
    // The info pane handles the stored identity too, so it is opened and closed while the log is
    // still being captured.
    RealNameAuthManager::ShowRealNameAuthInfo();
    Tap(Canvas()->info_btnContinuePlay);
    ASSERT_FALSE(log.lines.empty());
    // These two lines must be present, or the search below could pass merely because the request
    // and its answer were never logged.
    EXPECT_TRUE(log.AnyContains(" RealNameAuthManager RealNameCertify succ jObject : "));
    EXPECT_TRUE(log.AnyContains("sending the verification request"));
    for (const std::string& line : log.lines) {
        // Besides the full values, the first character of the name and the ID without its last
        // four characters are searched for, so partial masking does not pass either.
        for (const std::string& secret : {std::string(APP_KEY), std::string(NAME), std::string(ID),
                                          std::string("王"), std::string("11010519491231")}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "\"" << line << "\" holds a secret";
        }
    }
}

TEST_F(Verification, AServerThatIsNotThereFailsAndItsAddressStaysOutOfTheLog) {
    std::string host;
    {
        // The server lives only inside this block. When it ends, the game is still set to an
        // address where that server no longer listens.
        LocalHttpsServer gone(nullptr);
        UseServer(gone);
        host = gone.Host();
    }
    testing_support::ErrorCapture errors;
    Submit();
    ASSERT_TRUE(StepUntil([&] { return Answered(); }));
    EXPECT_TRUE(Showing(RealNameAuthPaneId::RegisterFail));
    ExpectNothingStored();
    ASSERT_EQ(errors.lines.size(), 1u);
    // The error line may tell what went wrong but must not repeat the IP address of the host.
    EXPECT_EQ(errors.lines[0].find("127.0.0.1"), std::string::npos) << errors.lines[0];
}

TEST_F(Verification, AMinorContinuingFromSuccessAtHalfPastSevenOnAFridayMeetsTheTimeLimit) {
    // The clock is set before submitting because both the age and the time limit depend on it. The
    // twelfth birthday was three days earlier, so the age is exactly 12.
    SetNow(Date(2022, 3, 4), 19, 30);
    const std::string minor = "110105201003010014";  // born 1 March 2010: 12 years old
    // Service accepts only the body for NAME and ID, so this other identity needs a handler that
    // answers any request.
    LocalHttpsServer server([&](const LocalHttpsServer::Received&, int& status, std::string& body) {
        status = 200;
        body = R"({"code":1,"data":"kid"})";
    });
    UseServer(server);
    Submit("李小华", minor);
    ASSERT_TRUE(StepUntil([&] { return Answered(); }));
    ASSERT_TRUE(Showing(RealNameAuthPaneId::RegisterSucc));
    EXPECT_EQ(RealNameAuthManager::RealNameAuthAge(), 12);
    EXPECT_FALSE(RealNameAuthManager::RealNameAuthIsAdult());
    Tap(Canvas()->registerSucc_btnContinuePlay);
    ASSERT_TRUE(Showing(RealNameAuthPaneId::TimeLimit));
    EXPECT_EQ(Canvas()->timeLimit_textTip->GetText(),
              "根据国家要求，您的实名信息为12岁，当前时段不允许进入游戏。");
    // Time stays stopped behind the limit pane, whereas the adult's tap on the same button sets
    // the scale to 1.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

}  // namespace
}  // namespace compliance_testing
