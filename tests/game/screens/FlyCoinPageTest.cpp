// The coin fly-in on the headless game: how many coins fly, how the counter rolls, when the
// payer hears of the end.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/screens/FlyCoin.h"
#include "game/screens/FlyCoinPage.h"
#include "kit/pool/Pool.h"

namespace {

using screens_testing::ScreensWorld;

// A table first checks the two calculations behind a payout, the number of coins and the step of
// the counter. The other tests run whole payouts on the page: the coins burst out, fly to the
// counter, the counter rolls up by one step a frame, and the callback reports the end. Fly() in
// the fixture starts the page before it books the money and notes in the callback what the counter
// showed at that moment. The page is reached through its static Instance, which needs the levels
// started first.
struct PayoutCase {
    int earned;
    int coins;
    int step;
};

class FlyCoinCountTest : public testing::TestWithParam<PayoutCase> {};

TEST_P(FlyCoinCountTest, ThreeToFifteenCoinsFlyAndTheCounterTakesAboutTwentyFrames) {
    const PayoutCase c = GetParam();
    EXPECT_EQ(FlyCoinPage::CoinsToFly(c.earned), c.coins);
    EXPECT_EQ(FlyCoinPage::RollStep(c.earned), c.step);
}

// The rows fit a tenth of the payout held between 3 and 15 for the coins, and a twentieth rounded
// down, but at least 1, for the step. For 750 that is 75 held to 15 coins and 37 a frame; for 10
// it is 1 raised to 3 coins and 0 raised to 1 a frame.
INSTANTIATE_TEST_SUITE_P(Payouts, FlyCoinCountTest,
                         testing::Values(PayoutCase{10, 3, 1}, PayoutCase{15, 3, 1},
                                         PayoutCase{50, 5, 2}, PayoutCase{150, 15, 7},
                                         PayoutCase{750, 15, 37}, PayoutCase{1000, 15, 50}));

class FlyCoinPageTest : public ScreensWorld {
protected:
    FlyCoinPage* Fly(int earned) {
        FlyCoinPage* page = FlyCoinPage::Instance.Get();
        // The page is started before CollectCoins, so the counter begins at the balance without
        // the payout and has something to roll.
        page->Fly({540, 600, 0}, earned, [this] {
            ++callbacks;
            counterAtCallback = FlyCoinPage::Instance->TotalCoinCount;
            counterShownAtCallback = FlyCoinPage::Instance->totalCoinObj->ActiveSelf();
        });
        GameController::CollectCoins(earned);
        return page;
    }
    static int CoinsInFlight() {
        int n = 0;
        // The pool keeps its copies after use, so only active ones count as flying. The null check
        // skips entries whose object is gone.
        for (const auto& copy : FlyCoinPage::Instance->flyCoinsPool->PooledObjects()) {
            n += copy && copy->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
    int callbacks = 0;
    // Both start values differ from what the tests expect, so a callback that never came cannot
    // pass for a right one.
    int counterAtCallback = -1;
    bool counterShownAtCallback = true;
};

TEST_F(FlyCoinPageTest, ThePageIsOpenAboveEveryOtherPageWithItsCounterHidden) {
    StartLevels();
    FlyCoinPage* page = FlyCoinPage::Instance.Get();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(IsOpen(UIPages::Page::FlyCoin));
    EXPECT_FALSE(page->totalCoinObj->ActiveSelf());
    EXPECT_FALSE(page->bg->ActiveSelf());
    EXPECT_GE(page->flyCoinsPool->PooledObjects().size(), 10u);
    EXPECT_EQ(CoinsInFlight(), 0);
}

TEST_F(FlyCoinPageTest, EachPayoutFliesItsCoinCount) {
    StartLevels();
    // Three seconds cover burst, flight and roll, so each payout starts with no coin left from the
    // one before. The coins are counted right after the call, without a frame between.
    for (const auto& [earned, coins] : {std::pair{10, 3}, std::pair{150, 15}, {1000, 15}}) {
        Fly(earned);
        EXPECT_EQ(CoinsInFlight(), coins) << earned << " coins";
        StepSeconds(3.0f);
        EXPECT_EQ(CoinsInFlight(), 0);
    }
    EXPECT_EQ(callbacks, 3);
}

TEST_F(FlyCoinPageTest, TheCounterRollsFiftyAFrameForAThousandCoinsThenCallsBack) {
    StartLevels();
    GameController::SetCoinsCount(40);
    FlyCoinPage* page = Fly(1000);
    EXPECT_EQ(page->TotalCoinCount, 40);
    EXPECT_EQ(page->totalCoinCountText->GetText(), "40");
    // Burst (1 s) and flight (0.8 s): nothing rolls before the first coin arrives.
    StepSeconds(1.7f);
    EXPECT_EQ(page->TotalCoinCount, 40);
    std::vector<int> shown;
    // The limit of 40 frames turns a callback that never comes into a failed test instead of an
    // endless loop.
    for (int frame = 0; frame < 40 && callbacks == 0; ++frame) {
        Step(1);
        // Notes only changes, so frames in which the counter stands still before the first coin
        // arrives add nothing.
        if (page->TotalCoinCount != (shown.empty() ? 40 : shown.back())) {
            shown.push_back(page->TotalCoinCount);
        }
    }
    ASSERT_EQ(shown.size(), 20u);
    // The values run 90, 140 and so on up to 40 + 50 * 20 = 1040.
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], 40 + 50 * (int(i) + 1));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(counterAtCallback, 1040);
    EXPECT_FALSE(counterShownAtCallback);
    EXPECT_EQ(page->totalCoinCountText->GetText(), "1040");
    // One more second shows that the callback does not come a second time.
    StepSeconds(1.0f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(FlyCoinPageTest, FifteenCoinsRiseOneAFrame) {
    StartLevels();
    FlyCoinPage* page = Fly(15);
    StepSeconds(1.7f);
    int frames = 0, last = page->TotalCoinCount;
    while (callbacks == 0 && frames < 40) {
        Step(1);
        ++frames;
        // The difference may be 0 while the first coins are still on their way, hence at most 1
        // and not exactly 1.
        EXPECT_LE(page->TotalCoinCount - last, 1);
        last = page->TotalCoinCount;
    }
    EXPECT_EQ(page->TotalCoinCount, 15);
    EXPECT_GE(frames, 15);
}

TEST_F(FlyCoinPageTest, CoinsFlyOnRealTimeWhileTheGameIsPaused) {
    StartLevels();
    engine::Time::SetTimeScale(0);
    Fly(100);
    StepSeconds(3.0f);
    // The scale is static, so it is put back before the checks.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(CoinsInFlight(), 0);
}

TEST_F(FlyCoinPageTest, TheCompletionBurstPlaysWithTheSuccessSound) {
    StartLevels();
    FlyCoinPage::PlayParticle();
    ASSERT_NE(FlyCoinPage::CompleteParticle(), nullptr);
    EXPECT_TRUE(FlyCoinPage::CompleteParticle()->IsPlaying());
    EXPECT_EQ(Sounds(&AudioConfig::success), 1);
}

}  // namespace
