// The analytics manager: empty reports dropped, level events doubled in UMeng's scheme, and
// the exact texts the host receives.
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "RecordingHandlers.h"

namespace bridge_test {
namespace {

using Vantor::AnalyticsManager;
using Vantor::AnalyticsSDK;
using Vantor::HostArgs;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class AnalyticsManagerTest : public BridgeFixture {
protected:
    void SetUp() override {
        // The host has to be installed before Init, so that Init finds it and binds the handler
        // that passes events on to it.
        InstallHost();
        AnalyticsManager::Init();
    }
};

TEST_F(AnalyticsManagerTest, LevelWinSendsTheFinishAndTheUMengLevelEvent) {
    // One win makes two host calls: the plain level event first, then a custom event whose single
    // parameter packs level and status into one text, here "12" and "success" into
    // "level_12_success_1".
    AnalyticsManager::OnLevelWin("12", "");
    ASSERT_EQ(host->calls.size(), 2u);
    EXPECT_EQ(host->calls[0].method, "OnLevelFinish");
    EXPECT_EQ(host->calls[0].args, HostArgs{std::string("12")});
    EXPECT_EQ(host->calls[1].method, "CustomEventWithParams");
    EXPECT_EQ(std::get<std::string>(host->calls[1].args[0]), "level_Analytics");
    EXPECT_EQ(host->MapArg(host->calls[1], 1), (Pairs{{"level", "level_12_success_1"}}));
}

TEST_F(AnalyticsManagerTest, LevelStartAndFailureCarryTheirStatus) {
    AnalyticsManager::OnLevelStart("5", "");
    AnalyticsManager::OnLevelFailed("5", "");
    ASSERT_EQ(host->Methods(),
              (std::vector<std::string>{"OnLevelStart", "CustomEventWithParams", "OnLevelFailed",
                                        "CustomEventWithParams"}));
    // The start event passes its second text on even when it is empty, while the finish event
    // above carries the level alone.
    EXPECT_EQ(host->calls[0].args, (HostArgs{std::string("5"), std::string("")}));
    EXPECT_EQ(host->MapArg(host->calls[1], 1), (Pairs{{"level", "level_5_start_1"}}));
    // Each level call adds a pair of host calls, so the custom events sit at indices 1 and 3.
    EXPECT_EQ(host->MapArg(host->calls[3], 1), (Pairs{{"level", "level_5_failed_1"}}));
}

TEST_F(AnalyticsManagerTest, PageEventTextsFollowThePassiveFlag) {
    // The flag picks the suffix: false gives "_user" and true gives "_game".
    AnalyticsManager::OnUMengGamePageEvent("Store", false);
    AnalyticsManager::OnUMengGamePageEvent("Store", true);
    ASSERT_EQ(host->calls.size(), 2u);
    EXPECT_EQ(host->MapArg(host->calls[0], 1), (Pairs{{"gamePage_Analytics", "Store_user"}}));
    EXPECT_EQ(host->MapArg(host->calls[1], 1), (Pairs{{"gamePage_Analytics", "Store_game"}}));
}

// Each call leaves one required value empty and fills in the others, so every guard is tried by
// itself. A new report method with a required text belongs in this list.
TEST_F(AnalyticsManagerTest, EmptyReportsAreDroppedSilently) {
    AnalyticsManager::OnUnlockLevel("", "Main");
    AnalyticsManager::OnLevelStart("", "Main");
    AnalyticsManager::OnLevelGiveUp("", "Main");
    AnalyticsManager::OnLevelFailed("", "Main");
    AnalyticsManager::OnLevelWin("", "Main");
    AnalyticsManager::OnUMengLevelEvent("", "start", false);
    AnalyticsManager::OnRVButtonShow("");
    AnalyticsManager::OnRVButtonClick("");
    AnalyticsManager::OnUMengGamePageEvent("", true);
    AnalyticsManager::OnCustomEvent("", AnalyticsSDK::Default);
    AnalyticsManager::OnCustomEvent("Guide", "DragTimes", "", AnalyticsSDK::Default);
    AnalyticsManager::OnCustomEvent("Guide", "", "3", AnalyticsSDK::Default);
    AnalyticsManager::OnCustomEvent("", "DragTimes", "3", AnalyticsSDK::Default);
    // A parameter map without entries counts as an empty report even though the event has a name.
    AnalyticsManager::OnCustomEvent("Guide", Vantor::EventParams{}, AnalyticsSDK::Default);
    AnalyticsManager::OnCustomEvent("", Vantor::EventParams{{"k", "v"}}, AnalyticsSDK::Default);
    EXPECT_TRUE(host->calls.empty());
    // The log was cleared before SetUp ran, so this also requires that Init writes nothing.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AnalyticsManagerTest, TutorialDragIsAKeyValueEvent) {
    AnalyticsManager::OnCustomEvent("Guide", "DragTimes", "3", AnalyticsSDK::Default);
    ASSERT_EQ(host->calls.size(), 1u);
    // A single key and value reach the host as a map with one entry, in the same argument place as
    // the level event's parameters.
    EXPECT_EQ(host->MapArg(host->calls[0], 1), (Pairs{{"DragTimes", "3"}}));
}

TEST_F(AnalyticsManagerTest, MapEventForFirebaseReachesTheHandlerButNotTheHost) {
    AnalyticsManager::OnCustomEvent("Evt", Vantor::EventParams{{"k", "v"}}, AnalyticsSDK::Firebase);
    // The host stays silent because the bound handler drops events meant for Firebase.
    EXPECT_TRUE(host->calls.empty());

    // The manager forwards every SDK; the phone handler is the one that filters.
    RecordingAnalyticsHandler recording;
    // Replaces the handler bound by Init, so the same event can be seen before any filtering.
    AnalyticsManager::SetHandler(&recording);
    AnalyticsManager::OnCustomEvent("Evt", Vantor::EventParams{{"k", "v"}}, AnalyticsSDK::Firebase);
    EXPECT_EQ(recording.calls, std::vector<std::string>{"OnCustomEvent Evt map Firebase"});
}

}  // namespace
}  // namespace bridge_test
