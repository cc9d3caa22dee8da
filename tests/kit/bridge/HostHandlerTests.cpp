// The phone handlers against a recording host: host methods, argument order and types,
// results, log lines, and the reward message back.
#include <gtest/gtest.h>

#include "BridgeFixture.h"

namespace bridge_test {
namespace {

using Vantor::AdsKelvaneAndroidHandler;
using Vantor::AnalyticsKelvaneAndroidHandler;
using Vantor::AnalyticsSDK;
using Vantor::AppKelvaneAndroidHandler;
using Vantor::BannerPos;
using Vantor::HostArgs;

// The accessors fetch a handler and run its Init, so a test that needs the state before Init calls
// Instance() itself. SetUp only installs the recording host.
class HostHandlerTest : public BridgeFixture {
protected:
    // Init issues the four load calls, so the record is cleared once after it and tests count from
    // zero. Later calls in the same test return the handler without Init and keep what has been
    // recorded.
    AdsKelvaneAndroidHandler& Ads() {
        auto* ads = AdsKelvaneAndroidHandler::Instance();
        if (!initialised_) {
            ads->Init();
            initialised_ = true;
            host->calls.clear();
        }
        return *ads;
    }
    // Init runs on every call and the record is not cleared. The tests that compare the full
    // method list therefore depend on this Init making no static host call.
    AnalyticsKelvaneAndroidHandler& Analytics() {
        auto* a = AnalyticsKelvaneAndroidHandler::Instance();
        a->Init();
        return *a;
    }
    // As with Analytics(), nothing is cleared after Init, so a test reading calls[0] expects its
    // own first query there.
    AppKelvaneAndroidHandler& App() {
        auto* a = AppKelvaneAndroidHandler::Instance();
        a->Init();
        return *a;
    }
    void SetUp() override { InstallHost(); }

    // googletest builds a new fixture object for each test, so this starts false every time.
    bool initialised_ = false;
};

// Goes past Ads() on purpose of the check, because that accessor would erase the four load calls
// compared here.
TEST_F(HostHandlerTest, AdsInitBindsTheHostClassAndLoadsEveryAdKindInOrder) {
    AdsKelvaneAndroidHandler::Instance()->Init();
    EXPECT_EQ(host->Methods(), (std::vector<std::string>{"LoadInterstitial", "LoadRewardVideo",
                                                         "LoadFullScreenVideo", "LoadNativeAd"}));
    // The host addresses its reward message to this object name.
    EXPECT_NE(scene.Find("AdsKelvaneAndroidHandler"), nullptr);
}

// Binding happens in Init, so an earlier call has no host class to use and throws. Init itself
// throws when the host reports another class name.
TEST_F(HostHandlerTest, HostCallsBeforeInitOrWithAnotherHostClassFail) {
    EXPECT_THROW(AdsKelvaneAndroidHandler::Instance()->HideBanner(), Vantor::HostCallError);
    EXPECT_THROW(AppKelvaneAndroidHandler::Instance()->GetInt("end"), Vantor::HostCallError);
    host->className = "com.other.Activity";
    EXPECT_THROW(AdsKelvaneAndroidHandler::Instance()->Init(), Vantor::HostCallError);
    // Each failure must come before the host is reached; a recorded call would mean the check ran
    // too late.
    EXPECT_TRUE(host->calls.empty());
}

// The key argument appears in neither the expected host arguments nor the log lines; only the
// scene name is passed on. An interstitial is shown through the host's ShowFullScreenVideo, and a
// banner position travels as its name.
TEST_F(HostHandlerTest, AdsOperationsMapToHostMethodsWithArgumentsInOrder) {
    struct Case {
        const char* name;
        std::function<void(AdsKelvaneAndroidHandler&)> call;
        std::string method;
        // The arguments are variants, so comparing them checks the held type as well as the value.
        // That is why the table spells out std::string and leaves the coordinates as plain
        // integers.
        HostArgs args;
        // The text is matched as written, including the banner lines, where the scene name follows
        // ShowBanner without a space.
        std::string logLine;
    };
    const std::vector<Case> cases = {
        {"banner top",
         [](auto& a) { a.ShowBanner("BannerMain", "key", BannerPos::Top); },
         "ShowBanner",
         {std::string("BannerMain"), std::string("Top")},
         "AdsKelvaneAndroidHandler ShowBannerBannerMain Top"},
        {"banner bottom",
         [](auto& a) { a.ShowBanner("BannerMain", "key", BannerPos::Bottom); },
         "ShowBanner",
         {std::string("BannerMain"), std::string("Bottom")},
         "AdsKelvaneAndroidHandler ShowBannerBannerMain Bottom"},
        {"hide banner",
         [](auto& a) { a.HideBanner(); },
         "HideBanner",
         {},
         "AdsKelvaneAndroidHandler HideBanner"},
        {"interstitial",
         [](auto& a) { a.ShowInterVideo("InterReset", "key"); },
         "ShowFullScreenVideo",
         {std::string("InterReset")},
         "AdsKelvaneAndroidHandler ShowInterVideo InterReset"},
        {"native",
         [](auto& a) { a.ShowNativeAd("Native", "key", 10, 20, 300, 150); },
         "ShowNativeAd",
         {std::string("Native"), 10, 20, 300, 150},
         "AdsKelvaneAndroidHandler ShowNativeAd"},
        {"hide native",
         [](auto& a) { a.HideNativeAd(); },
         "HideNativeAd",
         {},
         "AdsKelvaneAndroidHandler HideNativeAd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ads = Ads();
        // The handler is the same one in each round, so calls and log lines of the previous case
        // have to go before the next is made.
        host->calls.clear();
        log.Clear();
        c.call(ads);
        // Fatal on a wrong count, because calls[0] is read next.
        ASSERT_EQ(host->calls.size(), 1u);
        EXPECT_EQ(host->calls[0].method, c.method);
        EXPECT_EQ(host->calls[0].args, c.args);
        EXPECT_TRUE(log.Logged(c.logLine));
    }
}

// The fake's tables start empty and so answer false; filling them turns the same queries true.
// IsInterVideoReady asks the host for IsFullScreenVideoReady, and only the reward query has its
// answer in the expected log line.
TEST_F(HostHandlerTest, ReadinessQueriesReturnTheHostAnswer) {
    auto& ads = Ads();
    EXPECT_FALSE(ads.IsInterVideoReady());
    EXPECT_FALSE(ads.IsRewardVideoReady());
    EXPECT_FALSE(ads.IsNativeAdReady());
    EXPECT_TRUE(log.Logged("AdsKelvaneAndroidHandler IsRewardVideoReady False"));
    host->bools = {
        {"IsFullScreenVideoReady", true}, {"IsRewardVideoReady", true}, {"IsNativeAdReady", true}};
    EXPECT_TRUE(ads.IsInterVideoReady());
    EXPECT_TRUE(ads.IsRewardVideoReady());
    EXPECT_TRUE(ads.IsNativeAdReady());
    EXPECT_TRUE(log.Logged("AdsKelvaneAndroidHandler IsRewardVideoReady True"));
    EXPECT_TRUE(log.Logged("AdsKelvaneAndroidHandler IsInterVideoReady"));
    EXPECT_TRUE(log.Logged("AdsKelvaneAndroidHandler IsNativeAdReady"));
}

// The fake answers false for IsRewardVideoSwitchON because no entry is set. The request is then
// dropped whole: no show call, no stored callback and no change to the id.
TEST_F(HostHandlerTest, RewardedVideoWithTheHostSwitchOffNeverCallsBack) {
    auto& ads = Ads();
    // An id set beforehand lets the test tell "left alone" from both "cleared" and "overwritten".
    ads.SetRewardVideoId("Earlier");
    int rewards = 0;
    ads.ShowRewardVideo("RVShopMoreCoins", "RVShopMoreCoins", [&] { ++rewards; });
    EXPECT_EQ(host->Methods(), std::vector<std::string>{"IsRewardVideoSwitchON"});
    EXPECT_EQ(ads.RewardVideoId(), "Earlier");
    EXPECT_FALSE(ads.HasPendingReward());
    // Even a watched message does not pay a dropped request.
    Vantor::HostBridge::SendMessage("AdsKelvaneAndroidHandler", "OnRewardVideoWatched");
    EXPECT_EQ(rewards, 0);
}

// The switch is asked first and the show call follows only on true. The callback then waits in the
// handler until the host's message arrives by object and method name.
TEST_F(HostHandlerTest, WatchedMessagePaysThePendingRewardOnceAndClears) {
    auto& ads = Ads();
    host->bools["IsRewardVideoSwitchON"] = true;
    int rewards = 0;
    ads.ShowRewardVideo("RVDefeatRetry", "RVDefeatRetry", [&] { ++rewards; });
    EXPECT_EQ(host->Methods(),
              (std::vector<std::string>{"IsRewardVideoSwitchON", "ShowRewardVideo"}));
    EXPECT_EQ(host->calls[1].args, HostArgs{std::string("RVDefeatRetry")});
    EXPECT_EQ(ads.RewardVideoId(), "RVDefeatRetry");
    EXPECT_TRUE(log.Logged("AdsKelvaneAndroidHandler ShowRewardVideo RVDefeatRetry"));

    EXPECT_TRUE(
        Vantor::HostBridge::SendMessage("AdsKelvaneAndroidHandler", "OnRewardVideoWatched"));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ads.RewardVideoId(), "");
    EXPECT_TRUE(log.Logged("OnRewardVideoWatched"));
    // The first message used up the pending reward, so a repeated one finds nothing to pay and the
    // count stays at 1.
    Vantor::HostBridge::SendMessage("AdsKelvaneAndroidHandler", "OnRewardVideoWatched");
    EXPECT_EQ(rewards, 1);
}

// The message still counts as handled, so SendMessage returns true. With no callback waiting it
// just empties the id, and the host is not called.
TEST_F(HostHandlerTest, WatchedMessageWithoutPendingRewardOnlyClears) {
    auto& ads = Ads();
    ads.SetRewardVideoId("Stale");
    EXPECT_TRUE(
        Vantor::HostBridge::SendMessage("AdsKelvaneAndroidHandler", "OnRewardVideoWatched"));
    EXPECT_EQ(ads.RewardVideoId(), "");
    EXPECT_FALSE(ads.HasPendingReward());
    EXPECT_TRUE(host->calls.empty());
}

// There is one slot for a pending reward, so the callback of "A" is lost when "B" is shown. The
// pushed numbers show which callback ran, which a plain counter could not.
TEST_F(HostHandlerTest, SecondRequestReplacesThePendingReward) {
    auto& ads = Ads();
    host->bools["IsRewardVideoSwitchON"] = true;
    std::vector<int> paid;
    ads.ShowRewardVideo("A", "A", [&] { paid.push_back(1); });
    ads.ShowRewardVideo("B", "B", [&] { paid.push_back(2); });
    ads.OnRewardVideoWatched();
    EXPECT_EQ(paid, std::vector<int>{2});
}

// The callback calls back into the handler while its reward is being paid. The id and the pending
// slot must be emptied before the callback runs; clearing them afterwards would wipe out "Second"
// and its reward would never be paid.
TEST_F(HostHandlerTest, RewardThatStartsAnotherVideoKeepsTheNewRequestPending) {
    auto& ads = Ads();
    host->bools["IsRewardVideoSwitchON"] = true;
    int second = 0;
    ads.ShowRewardVideo("First", "First",
                        [&] { ads.ShowRewardVideo("Second", "Second", [&] { ++second; }); });
    ads.OnRewardVideoWatched();
    EXPECT_EQ(ads.RewardVideoId(), "Second");
    EXPECT_TRUE(ads.HasPendingReward());
    ads.OnRewardVideoWatched();
    EXPECT_EQ(second, 1);
}

// Ads() is called first so that the object exists. The first message then fails on its method and
// the second on its object, with one warning each.
TEST_F(HostHandlerTest, UnknownMessagesAndObjectsAreReportedNotHandled) {
    Ads();
    EXPECT_FALSE(Vantor::HostBridge::SendMessage("AdsKelvaneAndroidHandler", "OnSomethingElse"));
    EXPECT_FALSE(Vantor::HostBridge::SendMessage("NoSuchObject", "OnRewardVideoWatched"));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
}

// Of the nine calls five reach the host. OnLevelWin arrives as OnLevelFinish, and OnUserLv is
// expected only in the log. Only OnLevelStart passes its second argument on.
TEST_F(HostHandlerTest, LevelEventsGoToTheHostLevelMethods) {
    auto& a = Analytics();
    a.OnLevelStart("5", "Main");
    a.OnLevelGiveUp("5", "Main");
    a.OnLevelFailed("5", "Main");
    a.OnLevelWin("5", "Main");
    a.OnUnlockLevel("6", "Main");
    a.OnUserLv(3);
    a.Register("acc");
    a.Login("acc");
    a.Signin(2);
    ASSERT_EQ(host->Methods(),
              (std::vector<std::string>{"OnLevelStart", "OnLevelGiveUp", "OnLevelFailed",
                                        "OnLevelFinish", "OnUnlockLevel"}));
    EXPECT_EQ(host->calls[0].args, (HostArgs{std::string("5"), std::string("Main")}));
    // Entries 1 to 3 are give-up, failed and finish, which carry the level alone.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(host->calls[i].args, HostArgs{std::string("5")});
    EXPECT_EQ(host->calls[4].args, HostArgs{std::string("6")});
    EXPECT_TRUE(log.Logged("OnLevelStart 5 Main"));
    EXPECT_TRUE(log.Logged("OnLevelWin 5 Main"));
    EXPECT_TRUE(log.Logged("OnUnlockLevel 6"));
    EXPECT_TRUE(log.Logged("OnUserLv 3"));
}

// Both parameter overloads are tried with four SDK values, and these eight calls must leave
// neither a host call nor a log line. The empty log also requires that Init writes nothing.
TEST_F(HostHandlerTest, ParameterEventsReachTheHostOnlyForDefaultAndUMeng) {
    auto& a = Analytics();
    const Vantor::EventParams params{{"k", "v"}};
    for (AnalyticsSDK sdk : {AnalyticsSDK::TrackingIO, AnalyticsSDK::Adjust, AnalyticsSDK::Firebase,
                             AnalyticsSDK::All}) {
        a.OnCustomEvent("Evt", "k", "v", sdk);
        a.OnCustomEvent("Evt", params, sdk);
    }
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(log.lines.empty());

    a.OnCustomEvent("Evt", "k", "v", AnalyticsSDK::Default);
    a.OnCustomEvent("Evt", params, AnalyticsSDK::UMeng);
    ASSERT_EQ(host->Methods(),
              (std::vector<std::string>{"CustomEventWithParams", "CustomEventWithParams"}));
    // A single key and value is packed into a host map just like a full parameter map, so both
    // overloads look the same to the host.
    for (const auto& call : host->calls) {
        EXPECT_EQ(std::get<std::string>(call.args[0]), "Evt");
        EXPECT_EQ(host->MapArg(call, 1),
                  (std::vector<std::pair<std::string, std::string>>{{"k", "v"}}));
    }
    // The fake numbers its objects from 1, so handle 1 is the first map made.
    EXPECT_EQ(host->objects.at(1).className, "java.util.HashMap");
    EXPECT_TRUE(log.Logged("OnCustomEvent Default eventId: Evt    Key: k    Value: v"));
    EXPECT_TRUE(log.Logged("OnCustomEvent UMeng eventId: Evt {\n  \"k\": \"v\"\n}"));
}

// Unlike the parameter events, a plain event is not filtered: the values 0 to 5 give six host
// calls. The SDK shows up in the log but not in the host arguments.
TEST_F(HostHandlerTest, PlainCustomEventIsSentForEverySdk) {
    auto& a = Analytics();
    for (int sdk = 0; sdk <= 5; ++sdk)
        a.OnCustomEvent("FirstOpenMenuUI", static_cast<AnalyticsSDK>(sdk));
    EXPECT_EQ(host->Count("CustomEvent"), 6);
    EXPECT_EQ(host->calls[0].args, HostArgs{std::string("FirstOpenMenuUI")});
    EXPECT_TRUE(log.Logged("OnCustomEvent Firebase FirstOpenMenuUI"));
}

// The flag of OnUMengLevelEvent comes out inverted, false as a final 1 and true as 0. A game page
// event uses the same text for event id and key, and its flag picks the ending "_user" or "_game".
TEST_F(HostHandlerTest, UMengStyleReportsBecomeKeyValueEvents) {
    struct Case {
        std::function<void(AnalyticsKelvaneAndroidHandler&)> call;
        std::string eventId, key, value;
    };
    const std::vector<Case> cases = {
        {[](auto& a) { a.OnUMengLevelEvent("5", "start", false); }, "level_Analytics", "level",
         "level_5_start_1"},
        {[](auto& a) { a.OnUMengLevelEvent("5", "start", true); }, "level_Analytics", "level",
         "level_5_start_0"},
        // A shown button counts as "clickBtn_", a click as "showPage_".
        {[](auto& a) { a.OnRVButtonShow("RVShopMoreCoins"); }, "rewardAdPage_Analytics",
         "rewardAdPage", "clickBtn_RVShopMoreCoins"},
        {[](auto& a) { a.OnRVButtonClick("RVShopMoreCoins"); }, "rewardAdPage_Analytics",
         "rewardAdPage", "showPage_RVShopMoreCoins"},
        {[](auto& a) { a.OnUMengGamePageEvent("Store", false); }, "gamePage_Analytics",
         "gamePage_Analytics", "Store_user"},
        {[](auto& a) { a.OnUMengGamePageEvent("Store", true); }, "gamePage_Analytics",
         "gamePage_Analytics", "Store_game"},
        {[](auto& a) { a.OnUMengAdEvent("show", "reward", "RVSignMoreCoins"); }, "ad_Analytics",
         "ad", "show_reward_RVSignMoreCoins"},
    };
    auto& a = Analytics();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Only the calls are cleared and the host objects pile up, so the map has to be found
        // through the handle in the call, not through a fixed number.
        host->calls.clear();
        c.call(a);
        ASSERT_EQ(host->calls.size(), 1u);
        EXPECT_EQ(host->calls[0].method, "CustomEventWithParams");
        EXPECT_EQ(std::get<std::string>(host->calls[0].args[0]), c.eventId);
        EXPECT_EQ(host->MapArg(host->calls[0], 1),
                  (std::vector<std::pair<std::string, std::string>>{{c.key, c.value}}));
    }
}

// The fake looks answers up by method name alone, whatever key is asked for, so the key is checked
// separately in the recorded arguments. GetAppName asks the host for GetProductName, and
// GetSwitchState has no entry and so answers false.
TEST_F(HostHandlerTest, AppQueriesReturnAndLogTheHostAnswers) {
    auto& app = App();
    host->ints["GetInt"] = 7;
    host->floats["GetFloat"] = 0.5f;
    host->strings["GetString"] = "abc";
    host->strings["GetProductName"] = "Unpark";
    host->strings["GetChannelName"] = "oppo";
    host->bools["GetBool"] = true;
    EXPECT_EQ(app.GetInt("end"), 7);
    EXPECT_FLOAT_EQ(app.GetFloat("speed"), 0.5f);
    EXPECT_EQ(app.GetString("name"), "abc");
    EXPECT_TRUE(app.GetBool("real_name_certification_switch"));
    EXPECT_FALSE(app.GetSwitchState("showMarket"));
    EXPECT_EQ(app.GetAppName(), "Unpark");
    EXPECT_EQ(app.GetChannelName(), "oppo");
    EXPECT_EQ(host->calls[0].args, HostArgs{std::string("end")});
    for (const char* line :
         {"AppKelvaneAndroidHandler GetInt end 7", "AppKelvaneAndroidHandler GetFloat speed 0.5",
          "AppKelvaneAndroidHandler GetString name abc",
          "AppKelvaneAndroidHandler GetBool real_name_certification_switch True",
          "AppKelvaneAndroidHandler GetSwitchState showMarket False",
          "AppKelvaneAndroidHandler GetAppNameUnpark",
          "AppKelvaneAndroidHandler GetChannelName oppo"}) {
        EXPECT_TRUE(log.Logged(line)) << line;
    }
}

// Both pages open through the same host method, ShowUserCenter. Quitting the application calls
// ExitGame as well, which is why it is listed twice; the fake only records it.
TEST_F(HostHandlerTest, AppPagesExitAndQuitCallTheHost) {
    auto& app = App();
    app.ShowUserProtocol();
    app.ShowPrivacyPolicy();
    app.LeisureGameSubject();
    app.ExitGame();
    app.OnApplicationQuit();
    EXPECT_EQ(host->Methods(),
              (std::vector<std::string>{"ShowUserCenter", "ShowUserCenter", "LeisureGameSubject",
                                        "ExitGame", "ExitGame"}));
    EXPECT_TRUE(log.Logged("AppKelvaneAndroidHandler OnApplicationQuit"));
}

}  // namespace
}  // namespace bridge_test
