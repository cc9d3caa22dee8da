// The store screen on the headless game with the shipped catalogue: opening from the shop
// buttons, pages and dots, swiping, selecting, the random unlock with its price ladder and
// roulette, the coins-for-video button, the preview change, closing with Esc.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "ScreensWorld.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/Screen.h"
#include "game/core/PoolManager.h"
#include "game/play/UIController.h"
#include "game/screens/StorePage.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameScene.h"
#include "game/play/GameState.h"
#include "game/play/GameUIController.h"
#include "game/screens/StoreAnimationConfig.h"
#include "game/screens/StoreScreenLink.h"
#include "game/screens/StoreUIController.h"
#include "game/store/StoreController.h"
#include "game/store/StoreDatabase.h"
#include "game/persistence/PrefsSettings.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/RecordManager.h"

namespace {

using Brenvale::StoreController;
using Brenvale::StoreDatabase;
using Brenvale::StoreProductType;
using Brenvale::StoreUIController;
using screens_testing::ScreensWorld;

class StoreScreenTest : public ScreensWorld {
protected:
    StoreScreenTest() {
        // The current tab is a static that tests change, so it is put back before the store is
        // built. Otherwise a test would start on the tab where the previous one ended.
        StoreUIController::CurrentProductType = StoreProductType::CharacterSkin;
        // Installed before the levels start, so the store's link and hooks are in place when the
        // game screen comes up. The tests that start a second run repeat this order.
        StoreUIController::Install();
        StartLevels();
    }
    // The hook is static and leads into the store. Cleared here, it cannot be called for a store
    // that has gone with this fixture.
    ~StoreScreenTest() override { GameController::backKeyTaken = nullptr; }

    // Opens the store, goes to the tab and waits half a second, so that the opening stages and the
    // preview change are over and input is accepted. The null check is an expectation because
    // ASSERT macros cannot be used in a function that returns a value.
    StoreUIController* Open(StoreProductType type = StoreProductType::CharacterSkin) {
        StoreScreenLink::OpenStore();
        StoreUIController* store = StoreUIController::instance.Get();
        EXPECT_NE(store, nullptr);
        StoreUIController::OnTabPressed(type);
        StepSeconds(0.5f);
        return store;
    }
    // A horizontal drag of this fraction of the canvas width (positive: to the left).
    void Swipe(StoreUIController* store, float fraction) {
        // The canvas is 1080 units wide and the scale factor turns units into screen pixels. At a
        // scale of 1 a fraction of 0.25 is 270 pixels, so the pointer goes from 600 by way of 465
        // to 330.
        const float px = fraction * 1080 * Vantor::UIManager::GetUIScaleFactor();
        store->OnDrag({600, 500}, {600 - px * 0.5f, 500});
        store->OnEndDrag({600, 500}, {600 - px, 500});
        // Time for the pages to slide to their resting place, since the callers read the holder's
        // position next.
        StepSeconds(0.2f);
    }
    static int Owned(StoreProductType type) {
        int n = 0;
        for (const auto& p : StoreController::Database()->products) {
            // Adds 1 when both conditions hold: the comparison and the && are evaluated before the
            // +=.
            n += p->type == type && StoreController::IsProductUnlocked(*p);
        }
        return n;
    }
    // Owns every product of the type but `keep` of them.
    static void OwnAllBut(StoreProductType type, int keep) {
        std::vector<int> locked;
        for (const auto& p : StoreController::Database()->products) {
            if (p->type == type && !StoreController::IsProductUnlocked(*p)) locked.push_back(p->id);
        }
        // The first `keep` locked products in database order stay locked. With 2, 3 and 4 locked
        // and keep at 1, products 3 and 4 become owned and 2 remains. A keep at or above the
        // number of locked products changes nothing.
        for (std::size_t i = static_cast<std::size_t>(keep); i < locked.size(); ++i) {
            // Written straight into the saved data, past the purchase path, so no coins are spent
            // and the price ladder does not move.
            StoreController::savedData.unlockedProductsIds.push_back(locked[i]);
        }
    }
};

TEST_F(StoreScreenTest, BothShopButtonsOpenTheStoreAndCloseAndEscShutItAfterTheClosingStages) {
    EXPECT_FALSE(StoreScreenLink::IsShowing());
    ASSERT_TRUE(GameUIController::openStore);
    // The first shop button reaches the store through this hook. The second half of the test opens
    // it through the link.
    GameUIController::openStore();
    StoreUIController* store = StoreUIController::instance.Get();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(StoreScreenLink::IsShowing());
    // The close button works once the opening stages have popped it in.
    EXPECT_FALSE(store->CloseButton()->Interactable());
    StepSeconds(0.6f);
    EXPECT_FALSE(store->StagesRunning());
    EXPECT_TRUE(store->CloseButton()->Interactable());
    Tap(store->CloseButton());
    EXPECT_EQ(Sounds(&AudioConfig::storeOut), 1);
    // The store counts as showing until its closing stages have run, even though the close button
    // has already been pressed.
    EXPECT_TRUE(StoreScreenLink::IsShowing());
    ASSERT_TRUE(store->animationConfig);
    // backDuration is the length of the longest closing stage. The small margin covers the frame
    // in which the last one finishes.
    StepSeconds(store->animationConfig->backDuration + 0.05f);
    EXPECT_FALSE(StoreScreenLink::IsShowing());

    StoreScreenLink::OpenStore();
    StepSeconds(0.6f);
    ASSERT_TRUE(GameController::backKeyTaken);
    // The hook does two things: it starts the closing and returns true to tell the game that the
    // key has been used up.
    EXPECT_TRUE(GameController::backKeyTaken());
    StepSeconds(store->animationConfig->backDuration + 0.05f);
    EXPECT_FALSE(StoreScreenLink::IsShowing());
    // With the store shut the back key is the game's again.
    EXPECT_FALSE(GameController::backKeyTaken());
}

TEST_F(StoreScreenTest, TheOpeningStagesEndOnTheirLastValues) {
    StoreUIController* store = Open();
    const auto& config = *store->animationConfig;
    // Closing is over when the slowest of the six stage lists is, so the duration must be their
    // maximum. A new closing list has to be added here as well, or the store could shut before it
    // ends.
    EXPECT_FLOAT_EQ(config.backDuration,
                    std::max({StoreAnimationConfig::GetListDuration(config.circleScaleBack),
                              StoreAnimationConfig::GetListDuration(config.panelPositionBack),
                              StoreAnimationConfig::GetListDuration(config.panelFadeBack),
                              StoreAnimationConfig::GetListDuration(config.previewPositionBack),
                              StoreAnimationConfig::GetListDuration(config.previewFadeBack),
                              StoreAnimationConfig::GetListDuration(config.circleColorBack)}));
    const auto* panel = engine::ui::RectTransform::Of(store->StorePanel());
    // Checks the end of the opening animation: the panel must rest on the last stage's value and
    // not just near it.
    EXPECT_EQ(panel->AnchoredPosition(), config.panelPosition.back().maxValue);
    EXPECT_FLOAT_EQ(store->PreviewImage()->GetColor().a, config.previewFade.back().maxValue);
    const auto* car = StoreController::GetSelectedProduct(StoreProductType::CharacterSkin);
    EXPECT_EQ(store->BackgroundColour(), car->storeBackgroundColor);
}

TEST_F(StoreScreenTest, EveryTabShowsItsPagesAndDotsOnlyForSeveralPages) {
    // One row for each tab. A full page has 6 cells, so a tab with a single page may show fewer,
    // as the environment tab does with 3.
    const struct {
        StoreProductType type;
        int pages;
        int firstPageCells;
    } cases[] = {{StoreProductType::CharacterSkin, 2, 6},
                 {StoreProductType::EnvironmentSkin, 1, 3},
                 {StoreProductType::PeopleSkin, 2, 6},
                 {StoreProductType::CharacterParticleSkin, 1, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        StoreUIController* store = Open(c.type);
        EXPECT_EQ(StoreUIController::CurrentProductType, c.type);
        EXPECT_EQ(store->PagesAmount(), c.pages);
        // A single page needs no dots, so the expected number is 0 and not 1.
        EXPECT_EQ(store->DotsShown(), c.pages > 1 ? c.pages : 0);
        EXPECT_EQ(static_cast<int>(store->CellsOfCurrentPage().size()), c.firstPageCells);
        for (auto* tab : store->Tabs()) {
            // Compares two booleans, so it fails both when the current tab is not highlighted and
            // when another one is.
            EXPECT_EQ(tab->frontPanelText->GetColor() == tab->frontSelectedColor,
                      tab->type == c.type);
        }
    }
}

TEST_F(StoreScreenTest, SwipesChangePageOnlyPastTheThresholdAndInsideThePages) {
    StoreUIController* store = Open(StoreProductType::CharacterSkin);
    ASSERT_EQ(store->CurrentPageIndex(), 0);
    // The turning threshold lies between 0.15 and 0.25 of the width. The steps build on each
    // other: too short, back from the first page, forward to page 1, forward again from the last
    // page, too short, and back to page 0.
    const struct {
        float fraction;
        int pageAfter;
    } steps[] = {{0.15f, 0}, {-0.25f, 0}, {0.25f, 1}, {0.25f, 1}, {-0.15f, 1}, {-0.25f, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.fraction);
        Swipe(store, s.fraction);
        EXPECT_EQ(store->CurrentPageIndex(), s.pageAfter);
        // The holder moves opposite to the page number: page 0 rests at 0 and page 1 one page
        // width to the left.
        EXPECT_FLOAT_EQ(store->PagesHolderX(), -store->PageWidth() * s.pageAfter);
    }
    // While dragging the pages follow the pointer at 0.8.
    store->OnDrag({600, 500}, {500, 500});
    // The pointer moved 100 pixels to the left, so the pages follow by 80, divided by the scale
    // factor to get canvas units.
    EXPECT_NEAR(store->PagesHolderX(), -0.8f * 100 / Vantor::UIManager::GetUIScaleFactor(), 1e-3);
    // Ends the drag before the next tab opens, so that no half-finished drag carries over into the
    // checks there.
    store->OnEndDrag({600, 500}, {500, 500});

    // One page only: every swipe snaps back.
    store = Open(StoreProductType::EnvironmentSkin);
    for (float f : {0.5f, -0.5f}) {
        Swipe(store, f);
        EXPECT_EQ(store->CurrentPageIndex(), 0);
        EXPECT_FLOAT_EQ(store->PagesHolderX(), 0);
    }
}

TEST_F(StoreScreenTest, TappingAnOwnedCellSelectsItAndALockedCellDoesNothing) {
    // Added before the store opens, so its cells are built with product 2 already owned.
    StoreController::savedData.unlockedProductsIds.push_back(2);
    StoreUIController* store = Open();
    // On the first page the cell at index i shows product i + 1, which the two taps below rely on.
    auto cells = store->CellsOfCurrentPage();
    Tap(cells[2]->button.Get());  // product 3, locked
    EXPECT_EQ(StoreController::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 1);
    Tap(cells[1]->button.Get());  // product 2, owned
    EXPECT_EQ(StoreController::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 2);
    // Selecting in the store has to reach the game as well, where the cars take their skin from
    // this id.
    EXPECT_EQ(GameState::CarsSkinId(), 2);
    EXPECT_EQ(cells[1]->outlineImage->GetColor(), cells[1]->outlineColorSelected);
    EXPECT_EQ(cells[0]->outlineImage->GetColor(), cells[0]->outlineColorNeutral);
}

TEST_F(StoreScreenTest, PurchasesClimbThePriceLadderAndTheThirdCarCosts1500) {
    GameState::SetCoinsCount(5000);
    StoreUIController* store = Open();
    // Each row gives the price paid and the price shown afterwards. Starting from 5000 coins, the
    // three purchases leave 4500, 3500 and 2000.
    const struct {
        int price;
        int textAfter;
    } ladder[] = {{500, 1000}, {1000, 1500}, {1500, 2000}};
    int coins = 5000;
    for (const auto& step : ladder) {
        SCOPED_TRACE(step.price);
        EXPECT_EQ(store->UnlockPriceText()->GetText(), std::to_string(step.price));
        const int owned = Owned(StoreProductType::CharacterSkin);
        store->UnlockRandomButton();
        // Long enough for the whole roulette. The product is not owned until it has stopped.
        StepSeconds(5.0f);
        coins -= step.price;
        EXPECT_EQ(GameState::CoinsCount(), coins);
        EXPECT_EQ(Owned(StoreProductType::CharacterSkin), owned + 1);
        EXPECT_EQ(store->UnlockPriceText()->GetText(), std::to_string(step.textAfter));
        EXPECT_EQ(store->CoinsAmountText()->GetText(), std::to_string(coins));
        EXPECT_FALSE(store->IsAnimationRunning());
    }
    // The price comes from the number of purchases, counted for each product type on its own, so
    // buying cars leaves the environment count at 0.
    EXPECT_EQ(Vantor::RecordManager::Data.StoreCarBuyClickTime(), 3);
    EXPECT_EQ(Vantor::RecordManager::Data.StoreEnvironmentBuyClickTime(), 0);
    EXPECT_EQ(Sounds(&AudioConfig::randomResult), 3);
}

TEST_F(StoreScreenTest, TheRouletteHopsFasterThenSlowerAndRefusesTabsAndClosing) {
    // Covers the first price of 500 exactly once more than needed, so the 500 left at the end
    // proves that the refused presses did not buy anything.
    GameState::SetCoinsCount(1000);
    StoreUIController* store = Open();
    store->UnlockRandomButton();
    EXPECT_TRUE(store->IsAnimationRunning());
    EXPECT_FALSE(StoreUIController::CanInteract());
    // A tab change would swap the cells under the running roulette, so the press is dropped, as is
    // the closing below.
    StoreUIController::OnTabPressed(StoreProductType::PeopleSkin);
    EXPECT_EQ(StoreUIController::CurrentProductType, StoreProductType::CharacterSkin);
    store->CloseStoreButton();
    EXPECT_TRUE(StoreScreenLink::IsShowing());
    // Each hop is heard; the first hops come every few frames, the last ones half a second apart.
    std::vector<double> hops;
    int heard = Sounds(&AudioConfig::buttonSound);
    // Steps frame by frame for at most 300 frames, or five seconds, so a roulette that never stops
    // fails the check after the loop and does not hang the test.
    for (int f = 0; f < 60 * 5 && store->IsAnimationRunning(); ++f) {
        Step(1);
        const int now = Sounds(&AudioConfig::buttonSound);
        // A frame in which the count went up is a hop, and its number divided by 60 gives the time
        // in seconds.
        if (now != heard) hops.push_back(f / 60.0);
        heard = now;
    }
    EXPECT_FALSE(store->IsAnimationRunning());
    // Also protects the lines below, which index the first two and the last two hops.
    ASSERT_GE(hops.size(), 8u);
    // 0.12 seconds is about seven frames at 60 a second.
    EXPECT_LT(hops[1] - hops[0], 0.12);
    EXPECT_GT(hops.back() - hops[hops.size() - 2], 0.4);
    EXPECT_GT(hops.back(), 2.5);
    EXPECT_EQ(GameState::CoinsCount(), 500);
}

TEST_F(StoreScreenTest, OneLockedProductIsBoughtAtOnceAndAllOwnedHidesBothButtons) {
    GameState::SetCoinsCount(600);
    // With one candidate there is nothing to draw from, so the purchase skips the roulette.
    OwnAllBut(StoreProductType::EnvironmentSkin, 1);
    StoreUIController* store = Open(StoreProductType::EnvironmentSkin);
    EXPECT_TRUE(store->UnlockRandomButtonObject()->ActiveSelf());
    EXPECT_TRUE(store->GetCoinsButtonObject()->ActiveSelf());
    const int hopsBefore = Sounds(&AudioConfig::buttonSound);
    store->UnlockRandomButton();
    // No roulette: bought in the same frame, one button sound only.
    EXPECT_FALSE(store->IsAnimationRunning());
    EXPECT_EQ(Sounds(&AudioConfig::buttonSound), hopsBefore + 1);
    // All three environments are now owned. The price was 500, which leaves 100 of the 600 coins.
    EXPECT_EQ(Owned(StoreProductType::EnvironmentSkin), 3);
    EXPECT_EQ(GameState::CoinsCount(), 100);
    EXPECT_FALSE(store->UnlockRandomButtonObject()->ActiveSelf());
    EXPECT_FALSE(store->GetCoinsButtonObject()->ActiveSelf());
}

TEST_F(StoreScreenTest, ALowBalanceShowsTheForbiddenFaceAndThePressDoesNothing) {
    // One coin short of the first price of 500, so the comparison is tested right at its edge.
    GameState::SetCoinsCount(499);
    StoreUIController* store = Open();
    EXPECT_FALSE(store->UnlockButton()->IsActive());
    // The button's first child holds both faces: child 0 is the normal one and child 1 the
    // forbidden one. The checks depend on this order in the template.
    engine::GameObject* face =
        store->UnlockRandomButtonObject()->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_FALSE(face->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(face->GetTransform()->GetChild(1)->GetGameObject()->ActiveSelf());
    // Called directly, past the disabled button, so the handler itself has to turn the purchase
    // down.
    store->UnlockRandomButton();
    StepSeconds(5.0f);
    EXPECT_EQ(GameState::CoinsCount(), 499);
    EXPECT_EQ(Owned(StoreProductType::CharacterSkin), 1);
    EXPECT_EQ(Vantor::RecordManager::Data.StoreCarBuyClickTime(), 0);
}

// A car skin that refuses to be unlocked.
class RefusingProduct final : public Brenvale::StoreProduct {
public:
    RefusingProduct() : StoreProduct(StoreProductType::CharacterSkin) {}
    bool CanBeUnlocked() const override { return false; }
};

TEST_F(StoreScreenTest, AFailedPurchaseCostsNothing) {
    GameState::SetCoinsCount(800);
    // Product 2 is the only locked car and cannot be bought.
    OwnAllBut(StoreProductType::CharacterSkin, 1);
    auto& products = StoreController::Database()->products;
    for (auto& p : products) {
        if (p->id != 2) continue;
        auto refusing = std::make_unique<RefusingProduct>();
        // The id must stay the same because ownership is stored by id. The page and the pictures
        // are copied so that the store can still lay out and draw the cell.
        refusing->id = p->id;
        refusing->page = p->page;
        refusing->unlockedIcon = refusing->lockedIcon = refusing->previewSprite = p->previewSprite;
        // p refers to the slot in the database, so the replacement keeps its position. The
        // assignment destroys the old product, which is why its fields are copied first.
        p = std::move(refusing);
    }
    // Opened after the swap, so the store is built from the refusing product.
    StoreUIController* store = Open();
    store->UnlockRandomButton();
    StepSeconds(1.0f);
    EXPECT_FALSE(store->IsAnimationRunning());
    EXPECT_FALSE(StoreController::IsProductUnlocked(2));
    EXPECT_EQ(GameState::CoinsCount(), 800);
    EXPECT_EQ(Vantor::RecordManager::Data.StoreCarBuyClickTime(), 0);
    // Neither the count nor the price moves on a failure: the ladder climbs only with a completed
    // purchase.
    EXPECT_EQ(store->UnlockPriceText()->GetText(), "500");
    EXPECT_EQ(Sounds(&AudioConfig::randomResult), 0);
}

TEST_F(StoreScreenTest,
       AVideoAddsCoinsCountingUpInTheTextAndTheButtonPulsesOnlyWhileAVideoIsReady) {
    GameState::SetCoinsCount(100);
    StoreUIController* store = Open();
    ASSERT_TRUE(store->CoinsButtonPulses());
    StepSeconds(0.5f);
    // Any clear growth over 1 is enough, since the exact scale depends on where in the pulse the
    // frame falls.
    EXPECT_GT(store->GetCoinsButtonObject()->GetTransform()->LocalScale().x, 1.01f);
    store->GetCoinsForAds();
    // No further video is ready: the button shows its forbidden face and stops at scale 1.
    ads_.rewardReady = false;
    EXPECT_EQ(events.Count("RVClick RVShopMoreCoins"), 1);
    ads_.Watch();
    const int amount = StoreController::Database()->coinsForAdsAmount;
    // The balance has the whole amount at once, and only the text counts up to it. The amount is
    // read from the database, so the test holds for other values too.
    EXPECT_EQ(GameState::CoinsCount(), 100 + amount);
    StepSeconds(0.25f);
    const int halfway = std::stoi(store->CoinsAmountText()->GetText());
    // Strictly between the start and the end, so a text that jumps straight to the total fails.
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 100 + amount);
    StepSeconds(0.4f);
    EXPECT_EQ(store->CoinsAmountText()->GetText(), std::to_string(100 + amount));
    EXPECT_FALSE(store->CoinsButtonPulses());
    // Stopping the pulse must also put the scale back, or the button would stay at whatever size
    // it had at that moment.
    EXPECT_FLOAT_EQ(store->GetCoinsButtonObject()->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(StoreScreenTest, ATabTapDuringAPreviewChangeRestartsItWithTheNewProduct) {
    StoreUIController* store = Open();
    StoreUIController::OnTabPressed(StoreProductType::PeopleSkin);
    // A few frames in, the change to the people skin is under way but far from finished.
    Step(3);
    ASSERT_TRUE(store->PreviewAnimationPlaying());
    EXPECT_FALSE(StoreUIController::CanInteract());
    store->CloseStoreButton();
    EXPECT_TRUE(StoreScreenLink::IsShowing());
    // A tab is still accepted here although CanInteract is false and closing was just refused.
    // Only the roulette blocks tabs.
    StoreUIController::OnTabPressed(StoreProductType::EnvironmentSkin);
    Step(1);
    EXPECT_TRUE(store->PreviewAnimationPlaying());
    StepSeconds(0.5f);
    EXPECT_FALSE(store->PreviewAnimationPlaying());
    const auto* env = StoreController::GetSelectedProduct(StoreProductType::EnvironmentSkin);
    // The preview must end on the environment and not on the people product whose change was cut
    // short.
    EXPECT_EQ(store->PreviewProduct(), env);
    EXPECT_EQ(store->PreviewImage()->Sprite(), env->previewSprite);
    // The restart happened in the middle of a fade, so this makes sure that the picture does not
    // stay partly transparent.
    EXPECT_FLOAT_EQ(store->PreviewImage()->GetColor().a, 1.0f);
}

TEST_F(StoreScreenTest, APurchaseSurvivesARestart) {
    GameState::SetCoinsCount(700);
    StoreUIController* store = Open(StoreProductType::PeopleSkin);
    store->UnlockRandomButton();
    StepSeconds(5.0f);
    ASSERT_EQ(Owned(StoreProductType::PeopleSkin), 2);
    EXPECT_EQ(GameState::CoinsCount(), 200);
    ASSERT_EQ(Vantor::RecordManager::Data.StorePeopleBuyClickTime(), 1);
    // A copy, because the saved data is static and gets loaded again below.
    const std::vector<int> owned = StoreController::savedData.unlockedProductsIds;

    // A new run: the store file and the record are read again (the test's preference store
    // starts empty, so the balance is checked before).
    scene.Clear();
    GameScene::ResetServices();
    StoreUIController::Install();
    StartLevels();
    EXPECT_EQ(StoreController::savedData.unlockedProductsIds, owned);
    EXPECT_EQ(Vantor::RecordManager::Data.StorePeopleBuyClickTime(), 1);
    // The saved count of one purchase puts the next price on the second rung, 1000. A lost count
    // would give 500.
    EXPECT_EQ(StoreDatabase::GetProductPrice(StoreProductType::PeopleSkin), 1000);
}

}  // namespace

namespace {

TEST_F(StoreScreenTest, ArrowKeysAndTheWheelTurnPagesAndEscClosesThroughTheBackKey) {
    StoreUIController* store = Open();
    auto& queue = engine::InputQueue::Main();
    // Runs through two pages: right to page 1, right again with no further page, then the wheel
    // away back to 0, towards to 1 and left to 0. A positive scroll value is the wheel turned
    // away.
    const struct {
        const char* input;
        int pageAfter;
    } steps[] = {{"right", 1}, {"right", 1}, {"wheel away", 0}, {"wheel towards", 1}, {"left", 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.input);
        const std::string input = s.input;
        if (input == "right") queue.KeyDown(engine::Key::Right);
        if (input == "left") queue.KeyDown(engine::Key::Left);
        if (input == "wheel away") queue.Push(engine::InputEvent::ScrollEvent(1));
        if (input == "wheel towards") queue.Push(engine::InputEvent::ScrollEvent(-1));
        StepSeconds(0.2f);
        // Both keys are released whichever was pressed, so the next step's press counts as a new
        // one.
        queue.KeyUp(engine::Key::Right);
        queue.KeyUp(engine::Key::Left);
        EXPECT_EQ(store->CurrentPageIndex(), s.pageAfter);
        EXPECT_FLOAT_EQ(store->PagesHolderX(), -store->PageWidth() * s.pageAfter);
    }
    queue.KeyDown(engine::Key::Escape);
    // The tenth of a second lets the key reach the store before the closing stages are timed.
    StepSeconds(0.1f + store->animationConfig->backDuration);
    EXPECT_FALSE(StoreScreenLink::IsShowing());
    // The store has used up the key, so the game must not have asked to exit. The second press
    // below, with the store shut, is the one that does.
    EXPECT_EQ(services.exits, 0);
    queue.KeyUp(engine::Key::Escape);
    // With the store shut the back key leaves the game again.
    queue.KeyDown(engine::Key::Escape);
    StepSeconds(0.1f);
    EXPECT_EQ(services.exits, 1);
}

}  // namespace

namespace {

using Brenvale::PoolManager;
using Brenvale::StoreItemUI;

// The number of copies a pool has made, in use or idle. A pool that does not exist gives 0, which
// the first check of the test below reports by name.
std::size_t Copies(const char* pool) {
    const auto* p = PoolManager::GetPoolByName(pool);
    return p ? p->PooledObjects().size() : 0;
}

TEST_F(StoreScreenTest, CellsPagesAndDotsComeFromTheirPoolsAndAreReusedAcrossTabs) {
    StoreUIController* store = Open();
    const char* pools[] = {StoreUIController::STORE_ITEM_POOL_NAME,
                           StoreUIController::PAGES_POOL_NAME,
                           StoreUIController::PAGE_DOT_POOL_NAME};
    for (const char* name : pools) EXPECT_GT(Copies(name), 0u) << name;
    // Every tab once makes the pools as large as they need to be; a second round adds nothing.
    const StoreProductType order[] = {StoreProductType::EnvironmentSkin, StoreProductType::PeopleSkin,
                                      StoreProductType::CharacterParticleSkin,
                                      StoreProductType::CharacterSkin};
    for (StoreProductType t : order) StoreUIController::OnTabPressed(t), StepSeconds(0.3f);
    std::vector<std::size_t> sizes;
    for (const char* name : pools) sizes.push_back(Copies(name));
    for (StoreProductType t : order) StoreUIController::OnTabPressed(t), StepSeconds(0.3f);
    // A growing pool would mean that tab changes make new copies and do not return the old ones.
    for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(Copies(pools[i]), sizes[i]) << pools[i];

    // The shown cells are the pool's own copies, on the page, in rows of three.
    const auto& copies = PoolManager::GetPoolByName(StoreUIController::STORE_ITEM_POOL_NAME)
                             ->PooledObjects();
    const auto cells = store->CellsOfCurrentPage();
    ASSERT_EQ(cells.size(), 6u);
    std::vector<engine::Vec2> at;
    for (StoreItemUI* cell : cells) {
        EXPECT_TRUE(std::any_of(copies.begin(), copies.end(),
                                [cell](const auto& c) { return c.Get() == cell->GetGameObject(); }));
        // A reused cell has to be moved to the page that shows it now, not left under the one it
        // served before.
        EXPECT_EQ(cell->GetGameObject()->Parent(), store->Pages()[store->CurrentPageIndex()]);
        at.push_back(engine::ui::RectTransform::Of(cell->GetGameObject())->AnchoredPosition());
    }
    // With three cells to a row, indices 0 to 2 share a height and index 3 starts the next row
    // under index 0. The y axis points up, so the second row has the smaller value.
    EXPECT_FLOAT_EQ(at[0].y, at[2].y);
    EXPECT_LT(at[0].x, at[1].x);
    EXPECT_LT(at[1].x, at[2].x);
    EXPECT_FLOAT_EQ(at[0].x, at[3].x);
    EXPECT_GT(at[0].y, at[3].y);
    // The grid is off again once the cells have their places, and they keep them.
    auto* page = store->Pages()[store->CurrentPageIndex()]->GetComponent<Brenvale::StorePage>();
    EXPECT_FALSE(page->gridLayourGroup->Enabled());
    StepSeconds(0.2f);
    EXPECT_EQ(engine::ui::RectTransform::Of(cells[4]->GetGameObject())->AnchoredPosition(), at[4]);
    // Idle copies are hidden: only the shown pages' cells are active.
    const auto active = std::count_if(copies.begin(), copies.end(),
                                      [](const auto& c) { return c.Get()->ActiveSelf(); });
    // The count covers both car pages, since the cells of the page outside the view are active as
    // well.
    const auto cars = std::count_if(
        StoreController::Database()->products.begin(), StoreController::Database()->products.end(),
        [](const auto& p) { return p->type == StoreProductType::CharacterSkin; });
    EXPECT_EQ(active, cars);
}

TEST_F(StoreScreenTest, APressOnTheBackgroundClosesTheStoreButOneOnThePreviewDoesNot) {
    StoreUIController* store = Open();
    StepSeconds(0.5f);
    auto* circle = engine::ui::RectTransform::Of(store->PreviewImage()->GetGameObject());
    // Brings the layout up to date, so that the rectangle read next is where the circle is drawn.
    circle->Sync();
    const engine::Vec2 onPreview = circle->WorldRect().Center();
    // Sent as raw pointer events at a point and not as a tap on a button, so whatever lies topmost
    // there receives the press.
    ui.Events().PointerDown(0, onPreview);
    ui.Events().PointerUp(0, onPreview);
    // As long as a closing would take, so a store that had begun to close would be gone by now.
    StepSeconds(store->animationConfig->backDuration + 0.1f);
    EXPECT_TRUE(StoreScreenLink::IsShowing());
    // Beside the circle there is only the background.
    const engine::Vec2 beside{3, onPreview.y};
    ui.Events().PointerDown(0, beside);
    ui.Events().PointerUp(0, beside);
    StepSeconds(store->animationConfig->backDuration + 0.1f);
    EXPECT_FALSE(StoreScreenLink::IsShowing());
}

TEST_F(StoreScreenTest, TheScreenSitsBelowTheSafeAreaTopOffset) {
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    // Takes 60 pixels off the top of the screen, as a notch would.
    engine::Screen::SetSafeArea({0, 0, static_cast<float>(w), static_cast<float>(h - 60)});
    // The offset is kept once it has been worked out, so it has to be dropped for the new area to
    // count, and again at the end of the test.
    UIController::ResetSafeArea();
    StoreUIController* store = Open();
    // Climbs two levels from the preview picture to the safe area. The name check below guards
    // this path in case the hierarchy changes.
    auto* safe = engine::ui::RectTransform::Of(store->PreviewImage()->GetGameObject())
                     ->GetGameObject()
                     ->Parent()
                     ->Parent();
    EXPECT_EQ(safe->Name(), "SafeArea");
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(safe)->AnchoredPosition().y, -60.0f);
    // The safe area is global, so it is removed again for the tests that follow.
    engine::Screen::ClearSafeArea();
    UIController::ResetSafeArea();
}

}  // namespace

namespace {

// A purchase is on disk the moment it is made: the game killed right after it (no quit, no
// flush) keeps the coins it had left and the skin it bought.
TEST_F(StoreScreenTest, AKillRightAfterAPurchaseLosesNeitherTheCoinsNorTheSkin) {
    const auto prefsFile = engine::DataPaths::File("prefs.db");
    // A run of the game on the real preference file, as main starts one.
    auto newRun = [&] {
        scene.Clear();
        GameScene::ResetServices();
        ASSERT_TRUE(engine::Prefs::Open(prefsFile));
        Vantor::GameSettingsPrefs::ClearCaches();
        Brenvale::PrefsSettings::Init(Brenvale::PrefsSettings::LoadAsset());
        StoreUIController::Install();
        StartLevels();
    };
    // Nothing of this process's own game may write the files while the killed one plays.
    scene.Clear();
    GameScene::ResetServices();
    // The pipe carries one byte from the child: the news that the purchase is done, and whether it
    // worked.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child plays the game and never leaves this block, so it does not run the rest of the
    // test or any clean-up.
    if (child == 0) {
        close(ready[0]);
        newRun();
        GameState::SetCoinsCount(700);
        StoreUIController* store = Open(StoreProductType::PeopleSkin);
        store->UnlockRandomButton();
        StepSeconds(5.0f);
        // One skin is owned from the start, so two means that exactly this purchase went through.
        const char bought = Owned(StoreProductType::PeopleSkin) == 2 ? 'y' : 'n';
        (void)!write(ready[1], &bought, 1);
        // Waits to be killed. Returning or exiting would run the normal shutdown, which could
        // write the files and hide a missing save.
        for (;;) pause();
    }
    // The parent gives up its own write end. If the child dies before it writes, the read below
    // then returns 0 and the assertion fails, where it would otherwise wait for ever.
    close(ready[1]);
    char bought = 0;
    ASSERT_EQ(read(ready[0], &bought, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so the child gets no chance to save anything on its way out.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that two processes never have the files open at
    // once.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Checked before the new run, so a purchase that failed in the child is not mistaken for one
    // that was lost on disk.
    ASSERT_EQ(bought, 'y');

    newRun();
    // 700 coins less the price of 500. Finding 700 here would mean that the skin was saved without
    // its payment.
    EXPECT_EQ(GameState::CoinsCount(), 200);
    EXPECT_EQ(Owned(StoreProductType::PeopleSkin), 2);
    EXPECT_EQ(Vantor::RecordManager::Data.StorePeopleBuyClickTime(), 1);
    // The scene goes first, so nothing in it can still use the preferences when they are closed.
    scene.Clear();
    engine::Prefs::Close();
}

}  // namespace
