// The present page on the headless game with the shipped store catalogue: which skins can be
// the gift, taking a free gift, leaving a video gift.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ScreensWorld.h"
#include "engine/core/DataPaths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/PresentPage.h"
#include "game/screens/SettlePage.h"
#include "game/store/StoreController.h"
#include "game/store/StoreDatabase.h"
#include "kit/core/RecordManager.h"

namespace {

using Brenvale::StoreController;
using Brenvale::StorePageName;
using Brenvale::StoreProductType;
using Page = UIPages::Page;
using screens_testing::ScreensWorld;

// A gift passes through three stages that share static state: ConfirmUnlockSkin gathers the
// candidates and draws one, opening the page shows it, and NextLevel either grants it or asks for
// a video. OpenPresent runs the first two in that order for a free or a video gift. The tests
// compare the draw with the catalogue and read ownership from the store's saved data. As the draw
// is random, they ask which product was chosen instead of expecting a certain one.
class PresentPageTest : public ScreensWorld {
protected:
    // The catalogue's order is kept, which matters where the result is compared with the page's
    // own list.
    static std::vector<int> IdsOf(StoreProductType type, StorePageName page) {
        std::vector<int> ids;
        for (const auto* p : StoreController::Database()->GetProductsByPage(page, type)) {
            ids.push_back(p->id);
        }
        return ids;
    }
    static bool Contains(const std::vector<int>& list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    // Writes straight into the saved data in memory and skips ids already there, so no id is added
    // twice. Nothing is selected or saved to the file.
    static void Own(const std::vector<int>& ids) {
        for (int id : ids) {
            auto& owned = StoreController::savedData.unlockedProductsIds;
            if (!Contains(owned, id)) owned.push_back(id);
        }
    }
    PresentPage* OpenPresent(bool free) {
        // The flag comes before the opening, which picks texts and buttons by it, and the draw
        // must come first too so that there is a gift to show.
        PresentPage::isNoADReward = free;
        PresentPage::ConfirmUnlockSkin();
        UIPages::Open(Page::Present);
        return PageOf<PresentPage>(Page::Present);
    }
};

struct GiftCase {
    int completedLevels;
    bool pedestrians;
};

class PresentGiftTest : public PresentPageTest, public testing::WithParamInterface<GiftCase> {};

TEST_P(PresentGiftTest, PedestrianSkinsAreGiftsOnlyAfterTwelveCompletedLevels) {
    const GiftCase c = GetParam();
    // The player stands on the level after the completed ones: 12 completed means level 13.
    StartLevels(2, c.completedLevels + 1);
    const auto people = IdsOf(StoreProductType::PeopleSkin, StorePageName::Page1);
    // Without pedestrians in the catalogue the checks below would pass without testing anything.
    ASSERT_FALSE(people.empty());
    // Cars and environments of the first page, and never particles or second-page skins.
    std::vector<int> expected = IdsOf(StoreProductType::CharacterSkin, StorePageName::Page1);
    const auto environments = IdsOf(StoreProductType::EnvironmentSkin, StorePageName::Page1);
    expected.insert(expected.end(), environments.begin(), environments.end());
    if (c.pedestrians) expected.insert(expected.end(), people.begin(), people.end());
    // Many draws, since one lucky draw proves little. The candidate list is compared each time, so
    // a list that kept growing instead of being built anew would fail at the second draw.
    for (int draw = 0; draw < 50; ++draw) {
        PresentPage::ConfirmUnlockSkin();
        ASSERT_EQ(PresentPage::skinID, expected);
        const int gift = PresentPage::ChosenProductId();
        ASSERT_NE(gift, PresentPage::NO_GIFT);
        EXPECT_FALSE(StoreController::IsProductUnlocked(gift));
        // Fails only when a pedestrian skin is drawn although it is not allowed yet; otherwise the
        // left side is false.
        EXPECT_EQ(Contains(people, gift) && !c.pedestrians, false) << "gift " << gift;
    }
}

// The rows 12 and 13 stand on either side of the limit: twelve completed levels are not enough,
// thirteen are.
INSTANTIATE_TEST_SUITE_P(Levels, PresentGiftTest,
                         testing::Values(GiftCase{0, false}, GiftCase{12, false},
                                         GiftCase{13, true}, GiftCase{30, true}));

TEST_F(PresentPageTest, WithEveryCandidateOwnedThereIsNoGiftAndTheButtonGrantsNothing) {
    StartLevels();
    // Owning the cars and environments of the first page is enough, because at the first level
    // pedestrian skins are no candidates.
    Own(IdsOf(StoreProductType::CharacterSkin, StorePageName::Page1));
    Own(IdsOf(StoreProductType::EnvironmentSkin, StorePageName::Page1));
    // A copy, not a reference, so it keeps the ids as they were before the press.
    const auto owned = StoreController::savedData.unlockedProductsIds;
    PresentPage* page = OpenPresent(true);
    EXPECT_EQ(PresentPage::unlockSkinId, PresentPage::NO_GIFT);
    EXPECT_TRUE(PresentPage::randomUnlockList.empty());
    EXPECT_FALSE(page->giftImage->Enabled());
    page->NextLevel();
    EXPECT_EQ(StoreController::savedData.unlockedProductsIds, owned);
    // Even without a gift the button has to let the player go on, so the page must close.
    StepSeconds(0.3f);
    EXPECT_FALSE(IsOpen(Page::Present));
}

TEST_F(PresentPageTest, AFreeGiftIsOwnedSelectedAppliedAndSaved) {
    StartLevels();
    PresentPage* page = OpenPresent(true);
    const int gift = PresentPage::ChosenProductId();
    const Brenvale::StoreProduct* product = StoreController::GetProduct(gift);
    EXPECT_EQ(page->titleText->GetText(), "New Item Unlocked!");
    EXPECT_TRUE(page->btnText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->btnADText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->closeBtn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->ADImage->Enabled());
    EXPECT_EQ(page->giftImage->Sprite(), product->previewSprite);
    // A free gift is reported with "user", a video gift with "game", as the next test shows.
    EXPECT_EQ(events.Count("Page Present user"), 1);

    page->NextLevel();
    EXPECT_TRUE(StoreController::IsProductUnlocked(gift));
    EXPECT_EQ(StoreController::GetSelectedProductSkinID(product->type), gift);
    EXPECT_EQ(page->unlockID, gift);
    // The gift may be a car or an environment. A car skin is checked right after the press, an
    // environment only after the wait below.
    if (product->type == StoreProductType::CharacterSkin) {
        EXPECT_EQ(GameController::CarsSkinId(), gift);
    }
    // The store file lists it.
    std::ifstream file(engine::DataPaths::File(std::string(StoreController::SAVE_FILE_NAME)));
    const nlohmann::json saved = nlohmann::json::parse(file);
    EXPECT_TRUE(Contains(saved["unlockedProductsIds"].get<std::vector<int>>(), gift));
    // The environment and pedestrian skins apply on the next frame.
    StepSeconds(0.3f);
    EXPECT_FALSE(IsOpen(Page::Present));
    if (product->type == StoreProductType::EnvironmentSkin) {
        EXPECT_EQ(GameController::EnvironmentSkinId(), gift);
    }
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(PresentPageTest, AVideoGiftShowsTheVideoButtonAndNeedsAReadyVideo) {
    // Must be set before the page opens, as nothing refreshes the button later in this test.
    ads_.rewardReady = false;
    StartLevels();
    PresentPage* page = OpenPresent(false);
    EXPECT_EQ(page->titleText->GetText(), "Unlock a New Item");
    EXPECT_FALSE(page->btnText->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(page->btnADText->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(page->closeBtn->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(page->ADImage->Enabled());
    EXPECT_FALSE(page->nextLevelBtn->IsInteractable());
    // The offer is reported even though no video is ready.
    EXPECT_EQ(events.Count("RVShow RVSettleSkinUnlock"), 1);
    EXPECT_EQ(events.Count("Page Present game"), 1);
    // A free opening afterwards takes the press again.
    page->Close();
    page = OpenPresent(true);
    // The page must set the button's state at each opening, or the one left by the video gift
    // would block the free gift.
    EXPECT_TRUE(page->nextLevelBtn->IsInteractable());
}

TEST_F(PresentPageTest, AVideoGiftLeftWithTheCloseButtonGrantsNothingAndKeepsTheBar) {
    StartLevels();
    Vantor::RecordManager::Data.RewardSliderValue = 50;
    WinLevel();
    // Time for the settle page to open and its bar to fill: the win adds 10 to the 50, which gives
    // 0.6.
    StepSeconds(1.5f);
    auto* settle = PageOf<SettlePage>(Page::Settle);
    // Copied after the win, so only what the gift page does can make a difference.
    const auto owned = StoreController::savedData.unlockedProductsIds;
    PresentPage* page = OpenPresent(false);
    page->NextLevel();  // asks for the video...
    ads_.CloseEarly();  // ...which is not watched
    StepSeconds(0.5f);
    Tap(page->closeBtn.Get());
    StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(Page::Present));
    EXPECT_EQ(StoreController::savedData.unlockedProductsIds, owned);
    // The bar still stands at 60 of 100: turning the gift down does not empty it. The tolerance
    // allows for the slider's animation.
    EXPECT_NEAR(settle->rewardSlider->Value(), 0.6f, 0.015f);
}

}  // namespace
