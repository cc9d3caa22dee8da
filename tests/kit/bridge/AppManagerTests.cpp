// App services: the store-review prompt is offered until the market button is pressed once,
// across restarts; closing it keeps it eligible; calls before Init are reported.
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "kit/bridge/AppDummyHandler.h"
#include "kit/bridge/RateCanvas.h"

namespace bridge_test {
namespace {

using Vantor::AppManager;
using Vantor::RateCanvas;

class AppManagerTest : public BridgeFixture {
protected:
    // Finds active prompts only, so a prompt that is hidden but not yet destroyed counts as gone.
    // Pass true to the search to see hidden ones as well.
    RateCanvas* Prompt() { return scene.FindObjectOfType<RateCanvas>(false); }
    // Counts the prompts, which would reveal a second one stacked on the first; Prompt() could not
    // show that.
    int PromptCount() {
        std::vector<RateCanvas*> prompts;
        scene.FindObjectsOfType(prompts, false);
        return static_cast<int>(prompts.size());
    }
};

TEST_F(AppManagerTest, ReviewIsOfferedOnlyUntilReviewedAlsoAfterARestart) {
    FakeHost& fake = InstallHost();
    // The fake looks answers up by method name, so this one holds for whatever switch is asked
    // about.
    fake.bools["GetSwitchState"] = true;
    AppManager::Init();
    AppManager::RequestStoreReview();
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_EQ(fake.Count("GetSwitchState"), 1);
    EXPECT_EQ(fake.calls[0].args, Vantor::HostArgs{std::string("showMarket")});
    // The prompt pauses the game while it is open, and both of its buttons must set the scale back
    // to 1.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    Prompt()->marketBtn->onClick.Invoke();
    EXPECT_TRUE(AppManager::IsStoreReviewed());
    EXPECT_EQ(fake.Count("GotoMarket"), 1);
    EXPECT_TRUE(log.Logged("AppKelvaneAndroidHandler RequestStoreReview"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Prompt(), nullptr);  // hidden at once
    StepSeconds(1.1f);
    EXPECT_EQ(scene.FindObjectOfType<RateCanvas>(true), nullptr);  // destroyed a second later

    AppManager::RequestStoreReview();
    // The count stays at 1 because the stored review flag is checked before the host is asked.
    EXPECT_EQ(fake.Count("GetSwitchState"), 1);
    // A new process reads the stored flag.
    Vantor::GameSettingsPrefs::ClearCaches();
    AppManager::RequestStoreReview();
    EXPECT_EQ(fake.Count("GetSwitchState"), 1);
    EXPECT_EQ(PromptCount(), 0);
}

TEST_F(AppManagerTest, ClosingThePromptResumesAndKeepsItEligible) {
    FakeHost& fake = InstallHost();
    fake.bools["GetSwitchState"] = true;
    AppManager::Init();
    AppManager::RequestStoreReview();
    ASSERT_NE(Prompt(), nullptr);
    Prompt()->closeBtn->onClick.Invoke();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(AppManager::IsStoreReviewed());
    EXPECT_EQ(fake.Count("GotoMarket"), 0);
    AppManager::RequestStoreReview();
    // Closing leaves the flag unset, so the second request asks the host again, and a single
    // active prompt is shown.
    EXPECT_EQ(fake.Count("GetSwitchState"), 2);
    EXPECT_EQ(PromptCount(), 1);
}

TEST_F(AppManagerTest, MarketSwitchOffShowsNothingAndAsksAgainNextTime) {
    // No answer is set for GetSwitchState, and the fake then reports the switch as off.
    FakeHost& fake = InstallHost();
    AppManager::Init();
    AppManager::RequestStoreReview();
    AppManager::RequestStoreReview();
    EXPECT_EQ(fake.Count("GetSwitchState"), 2);
    EXPECT_EQ(PromptCount(), 0);
    EXPECT_FALSE(AppManager::IsStoreReviewed());
    // Without a prompt the game must not be paused, as nothing would resume it.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(AppManagerTest, RemoteValuesComeFromTheBoundHandler) {
    FakeHost& fake = InstallHost();
    fake.ints["GetInt"] = 9;
    fake.strings["GetChannelName"] = "OPPO";
    AppManager::Init();
    EXPECT_EQ(AppManager::GetInt("end"), 9);
    EXPECT_EQ(AppManager::GetChannelName(), "OPPO");
    EXPECT_FALSE(AppManager::GetBool("real_name_certification_switch"));
}

TEST_F(AppManagerTest, WithoutHostTheHostLessHandlerIsBound) {
    AppManager::Init();
    EXPECT_NE(dynamic_cast<Vantor::AppDummyHandler*>(AppManager::Handler()), nullptr);
    EXPECT_EQ(AppManager::GetInt("end"), 0);
}

TEST_F(AppManagerTest, CallsBeforeInitAreReportedAndAnswerNeutrally) {
    // The fixture binds no handler, so each of the four calls logs one error and the getters
    // return 0, an empty text or false.
    EXPECT_EQ(AppManager::GetInt("end"), 0);
    EXPECT_EQ(AppManager::GetChannelName(), "");
    EXPECT_FALSE(AppManager::GetBool("real_name_certification_switch"));
    // Returns nothing, so the error count is the only trace of this call.
    AppManager::ExitGame();
    EXPECT_EQ(log.Count(engine::LogType::Error), 4);
    EXPECT_TRUE(log.Logged("AppManager.GetInt called before AppManager.Init"));
}

}  // namespace
}  // namespace bridge_test
