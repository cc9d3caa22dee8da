// The host-less handlers: the test canvas for every ad kind, fixed remote values, the review
// prompt, and web pages opened in the browser only for http(s) addresses.
#include <gtest/gtest.h>

#include <optional>

#include "BridgeFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kit/bridge/AdsDummyCanvas.h"
#include "kit/bridge/AdsDummyHandler.h"
#include "kit/bridge/AppDummyHandler.h"
#include "kit/bridge/RateCanvas.h"
#include "support/TempContent.h"

namespace bridge_test {
namespace {

using Vantor::AdsDummyCanvas;
using Vantor::AdsDummyHandler;
using Vantor::BannerPos;

// Handler and canvas are fetched fresh in SetUp, so a test starts right after Init. Both pointers
// are borrowed and the fixture never deletes them.
class DummyAdsTest : public BridgeFixture {
protected:
    void SetUp() override {
        handler = AdsDummyHandler::Instance();
        handler->Init();
        canvas = handler->Canvas();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use canvas without checking it again.
        ASSERT_NE(canvas, nullptr);
    }
    AdsDummyHandler* handler = nullptr;
    AdsDummyCanvas* canvas = nullptr;
};

// Persistence is read from the root object, while each ad panel is checked by its own active flag.
TEST_F(DummyAdsTest, CanvasStartsWithEveryAdHiddenAndSurvivesSceneLoads) {
    EXPECT_FALSE(canvas->bannerObject->ActiveSelf());
    EXPECT_FALSE(canvas->interstitialObject->ActiveSelf());
    EXPECT_FALSE(canvas->rewardedVideoObject->ActiveSelf());
    EXPECT_FALSE(canvas->nativeContainer->ActiveSelf());
    EXPECT_TRUE(canvas->GetGameObject()->Root()->IsPersistent());
}

TEST_F(DummyAdsTest, NativeAdIsPlacedFromScreenPixelsOverTheScaleFactor) {
    // With a factor of 2 every pixel value is halved: x 100 becomes 50, y 50 becomes 25 and
    // changes sign, and the width 300 becomes 150.
    canvas->GetComponent<engine::ui::Canvas>()->SetScaleFactor(2.0f);
    handler->ShowNativeAd("Native", "Native", 100, 50, 300, 151);
    EXPECT_TRUE(canvas->nativeContainer->ActiveSelf());
    auto* rect = canvas->NativeRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vec2(50, -25));
    EXPECT_EQ(rect->SizeDelta(), engine::Vec2(150, 75));  // 75.5 truncated
    EXPECT_TRUE(log.Logged("ShowNativeAd Native"));
    handler->HideNativeAd();
    EXPECT_FALSE(canvas->nativeContainer->ActiveSelf());
}

// NativePlacement is static, so the arithmetic is checked without a handler or a canvas. Here 101
// / 2 = 50.5 gives 50, 51 / 2 = 25.5 gives -25 after the sign change, and 33 and 7 give 16 and 3.
TEST(AdsDummyCanvasPlacement, TruncatesTowardZero) {
    const auto p = AdsDummyCanvas::NativePlacement(101, 51, 33, 7, 2.0f);
    EXPECT_EQ(p.anchoredPosition, engine::Vec2(50, -25));
    EXPECT_EQ(p.size, engine::Vec2(16, 3));
    // Negative input tells truncation from rounding down: -3 / 2 = -1.5 must give x = -1, where a
    // floor would give -2. The sign change turns y into 1.5, which gives 1.
    const auto q = AdsDummyCanvas::NativePlacement(-3, -3, 5, 5, 2.0f);
    EXPECT_EQ(q.anchoredPosition, engine::Vec2(-1, 1));
}

// The x anchors run from 0 to 1 in both positions, so the banner spans the full width. Only the y
// of the pivot and of both anchors moves, to 1 for the top and 0 for the bottom.
TEST_F(DummyAdsTest, BannerSticksToTheTopOrTheBottomEdge) {
    handler->ShowBanner("BannerMain", "BannerMain", BannerPos::Top);
    auto* rect = canvas->BannerRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(canvas->bannerObject->ActiveSelf());
    EXPECT_EQ(rect->Pivot(), engine::Vec2(0.5f, 1));
    EXPECT_EQ(rect->AnchorMin(), engine::Vec2(0, 1));
    EXPECT_EQ(rect->AnchorMax(), engine::Vec2(1, 1));
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(log.Logged("ShowBanner BannerMain Top"));
    // The banner is moved without being hidden first, and the same rect pointer is read again, so
    // a second show must overwrite the pivot and both anchors.
    handler->ShowBanner("BannerMain", "BannerMain", BannerPos::Bottom);
    EXPECT_EQ(rect->Pivot(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(rect->AnchorMin(), engine::Vec2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), engine::Vec2(1, 0));
    handler->HideBanner();
    EXPECT_FALSE(canvas->bannerObject->ActiveSelf());
}

// The video has two ways out. Both must restore the volume, but only getVideoReward may run the
// callback.
TEST_F(DummyAdsTest, RewardedVideoPaysOnlyFromTheRewardButton) {
    int rewards = 0;
    handler->ShowRewardVideo("RVShopMoreCoins", "RVShopMoreCoins", [&] { ++rewards; });
    EXPECT_TRUE(canvas->rewardedVideoObject->ActiveSelf());
    EXPECT_EQ(Vantor::KitServices::GlobalVolume(), 0.0f);
    EXPECT_EQ(handler->RewardVideoId(), "RVShopMoreCoins");
    // Invoke stands in for a press. The checks that follow rely on the listeners having finished
    // when it returns.
    canvas->closeRewardedVideo->onClick.Invoke();
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(canvas->rewardedVideoObject->ActiveSelf());
    EXPECT_EQ(Vantor::KitServices::GlobalVolume(), 1.0f);

    // The counter is still 0 here, so a final count of 1 also shows that the request closed
    // earlier is not paid late.
    handler->ShowRewardVideo("RVShopMoreCoins", "RVShopMoreCoins", [&] { ++rewards; });
    canvas->getVideoReward->onClick.Invoke();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(handler->RewardVideoId(), "");
    EXPECT_EQ(Vantor::KitServices::GlobalVolume(), 1.0f);
    EXPECT_TRUE(log.Logged("OnRewardVideoWatched"));
}

// An interstitial takes no callback, so its panel and the global volume are what the test can
// observe. Readiness is true without any earlier load call.
TEST_F(DummyAdsTest, InterstitialMutesUntilClosed) {
    EXPECT_TRUE(handler->IsInterVideoReady());
    handler->ShowInterVideo("InterReset", "InterReset");
    EXPECT_TRUE(canvas->interstitialObject->ActiveSelf());
    EXPECT_EQ(Vantor::KitServices::GlobalVolume(), 0.0f);
    canvas->closeInterstitial->onClick.Invoke();
    EXPECT_FALSE(canvas->interstitialObject->ActiveSelf());
    EXPECT_EQ(Vantor::KitServices::GlobalVolume(), 1.0f);
}

TEST_F(DummyAdsTest, RewardAndNativeReadinessIsACoinToss) {
    int ready = 0;
    for (int i = 0; i < 200; ++i) ready += handler->IsRewardVideoReady() ? 1 : 0;
    // For 200 fair tosses the mean is 100 and the standard deviation about 7, so the limits lie
    // more than five deviations away and chance alone very rarely fails the test.
    EXPECT_GT(ready, 60);
    EXPECT_LT(ready, 140);
    EXPECT_TRUE(log.Logged("IsRewardVideoReady True"));
    EXPECT_TRUE(log.Logged("IsRewardVideoReady False"));
}

class DummyAppTest : public BridgeFixture {
protected:
    void SetUp() override {
        // The launcher is replaced by one that keeps the argument list, so no browser starts. The
        // lambda captures this and may only run while the fixture is alive.
        Vantor::ExternalBrowser::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        app = Vantor::AppDummyHandler::Instance();
    }
    // Call this before the page methods that read the addresses. A second call destroys the
    // earlier content before making the new one.
    void UseContent(const std::string& appConfig) {
        content.emplace();
        content->Write("AppConfig", appConfig);
    }
    Vantor::AppDummyHandler* app = nullptr;
    std::vector<std::vector<std::string>> launched;
    // Stays empty in tests that need no configuration, such as the one for fixed remote values.
    std::optional<testing_support::TempContent> content;
};

TEST_F(DummyAppTest, RemoteValuesAreFixed) {
    EXPECT_TRUE(app->GetSwitchState("showMarket"));
    EXPECT_EQ(app->GetString("any"), "");
    EXPECT_EQ(app->GetInt("end"), 0);
    EXPECT_EQ(app->GetFloat("x"), 0.0f);
    EXPECT_TRUE(app->GetBool("real_name_certification_switch"));
    EXPECT_EQ(app->GetAppName(), "Unpark");
    EXPECT_NE(app->GetChannelName(), "oppo");
    app->LeisureGameSubject();
    EXPECT_TRUE(log.Logged("LeisureGameSubject"));
}

TEST_F(DummyAppTest, PagesOpenTheConfiguredAddressesAsOnePlainArgument) {
    // The delimiter json is needed because the address ends in a parenthesis followed by a quote,
    // which would close a plain raw string early.
    UseContent(R"json({"ProtocolURL": "https://example.org/terms?a=1&b=$(rm${IFS}-rf${IFS}~)",
                       "PrivacyURL": "http://example.org/privacy"})json");
    app->ShowUserProtocol();
    app->ShowPrivacyPolicy();
    // Fatal on a wrong count, since both entries are indexed below.
    ASSERT_EQ(launched.size(), 2u);
    // Shell text in an address stays part of the one argument: no shell ever sees it.
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open",
                                        "https://example.org/terms?a=1&b=$(rm${IFS}-rf${IFS}~)"}));
    EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", "http://example.org/privacy"}));
}

// One address has a scheme other than http(s); the other starts with a dash, which a launched
// program could take for an option. Each page logs one error, hence two, and the launcher is not
// reached.
TEST_F(DummyAppTest, NonWebAddressesAreRefusedWithAnError) {
    UseContent(R"({"ProtocolURL": "file:///etc/passwd", "PrivacyURL": "-oProxyCommand=evil"})");
    app->ShowUserProtocol();
    app->ShowPrivacyPolicy();
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

TEST_F(DummyAppTest, AnEmptyAddressIsRefusedWithAnError) {
    UseContent(R"({"ProtocolURL": "", "PrivacyURL": ""})");
    app->ShowUserProtocol();
    app->ShowPrivacyPolicy();
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

TEST(ExternalBrowserAddress, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"https://example.org/a", true},
                                           {"HTTP://example.org", true},
                                           {"http://example.org/p?q=1#f", true},
                                           {"https://", false},
                                           {"https:///path", false},
                                           {"ftp://example.org", false},
                                           {"file:///etc/passwd", false},
                                           {"javascript:alert(1)", false},
                                           {"-https://example.org", false},
                                           {"https://exa mple.org", false},
                                           {"https://example.org/\n--help", false},
                                           {"", false}}) {
        EXPECT_EQ(Vantor::ExternalBrowser::IsWebAddress(c.url), c.ok) << c.url;
    }
}

// The prompt is looked up in the scene because RequestStoreReview hands nothing back. Time stands
// still while it is open, and the market button must both record the review and set the time scale
// back to 1.
TEST_F(DummyAppTest, ReviewPromptRecordsTheReviewOnlyFromTheMarketButton) {
    app->RequestStoreReview();
    auto* prompt = scene.FindObjectOfType<Vantor::RateCanvas>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    prompt->marketBtn->onClick.Invoke();
    EXPECT_TRUE(Vantor::AppManager::IsStoreReviewed());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace bridge_test
