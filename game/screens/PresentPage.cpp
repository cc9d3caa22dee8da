/*
 * Picks a store product the player does not own yet, shows it as a gift and unlocks it, either
 * free or after a reward video. ConfirmUnlockSkin makes the choice and has to run before the page
 * opens, since OnOpen only displays what was chosen. isNoADReward selects the free or the video
 * face at opening and again in NextLevel, so it must not change in between. Both ways end in
 * Grant, then isADGet, then Close, which reads that flag to decide whether to announce the gift.
 */
#include "game/screens/PresentPage.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenWidgets.h"
#include "game/store/StoreController.h"
#include "game/store/StoreDatabase.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/core/GameEvent.h"
#include "kit/core/Localization.h"
#include "kit/core/LocalizationText.h"
#include "kit/core/Messenger.h"
#include "kit/pages/UIBasePageAnimation.h"

using Brenvale::StoreController;
using Brenvale::StorePageName;
using Brenvale::StoreProductType;

namespace {

// Takes the ids of the type's Page1 only; a type without that page adds nothing.
void AppendPage1(const Brenvale::StoreDatabase& db, StoreProductType type,
                 std::vector<std::int32_t>& ids) {
    const auto pages = db.GetProductsByPageDictionary(type);
    const auto it = pages.find(StorePageName::Page1);
    if (it == pages.end()) return;
    for (const Brenvale::StoreProduct* product : it->second) ids.push_back(product->id);
}

void ShowText(const engine::Ref<engine::ui::Text>& text, bool shown) {
    if (auto* t = text.Get()) t->GetGameObject()->SetActive(shown);
}

// A caption that always shows a term: its term follows the language while the page is open.
void ShowTerm(engine::ui::Text* text, const char* term) {
    if (!text) return;
    // With a LocalizationText the term itself is handed over. Without one the text is translated
    // once and keeps that wording if the language changes.
    if (auto* localized = text->GetComponent<Vantor::LocalizationText>()) {
        localized->SetTerm(term);
    } else {
        text->SetText(Vantor::Localization::GetTranslation(term));
    }
}

}  // namespace

// ---- choosing the gift -----------------------------------------------------------------------

void PresentPage::ConfirmUnlockSkin() {
    // Both lists are rebuilt from nothing, so products unlocked since the last choice drop out.
    // Without a catalogue they stay empty and there is no gift.
    skinID.clear();
    randomUnlockList.clear();
    if (const Brenvale::StoreDatabase* db = StoreController::Database()) {
        AppendPage1(*db, StoreProductType::CharacterSkin, skinID);
        AppendPage1(*db, StoreProductType::EnvironmentSkin, skinID);
        // The test is strict: at the limit itself people skins are still left out, and they join
        // from the next level on.
        if (GameController::CurrentLevelId() > PEOPLE_SKINS_AFTER_LEVEL) {
            AppendPage1(*db, StoreProductType::PeopleSkin, skinID);
        }
    } else {
        engine::Log::Error("PresentPage: no store catalogue to choose a gift from");
    }
    for (std::int32_t id : skinID) {
        if (!StoreController::IsProductUnlocked(id)) randomUnlockList.push_back(id);
    }
    // unlockSkinId is a position in randomUnlockList, not a product id. With candidates 11, 12 and
    // 13 and 12 already unlocked, the list is 11, 13, and a draw of 1 means product 13.
    unlockSkinId = randomUnlockList.empty()
                       ? NO_GIFT
                       : engine::Random::Range(0, static_cast<int>(randomUnlockList.size()));
}

std::int32_t PresentPage::ChosenProductId() {
    // Turns the position into a product id. With an empty list every position fails this test, so
    // the result is NO_GIFT; the check also covers a position left from a longer list.
    if (unlockSkinId < 0 || unlockSkinId >= static_cast<std::int32_t>(randomUnlockList.size())) {
        return NO_GIFT;
    }
    return randomUnlockList[static_cast<size_t>(unlockSkinId)];
}

// ---- page life -------------------------------------------------------------------------------

void PresentPage::Awake() {
    if (auto* b = nextLevelBtn.Get()) b->onClick.AddListener([this] { NextLevel(); });
    if (auto* b = closeBtn.Get()) b->onClick.AddListener([this] { Close(); });
}

void PresentPage::OnOpen() {
    const Vantor::AdSceneConfig& scenes = ScreenConfig::AdScenes();
    // Cleared at each opening, or a gift taken last time would make Close announce one again.
    isADGet = false;
    UIBasePage::OnOpen();
    // Chooses nothing in spite of its name: it plays the button sound and draws the gift already
    // chosen.
    RandomUnlock();
    if (auto* t = coinText.Get()) t->SetText(std::to_string(GameController::CoinsCount()));
    if (UIPages::IsOpened(UIPages::Page::SignIn)) UIPages::Close(UIPages::Page::SignIn);

    if (isNoADReward) {
        ShowTerm(titleText.Get(), "NewItemUnlocked");
        ShowText(btnText, true);
        ShowText(btnADText, false);
        if (auto* image = ADImage.Get()) image->SetEnabled(false);
        if (auto* b = closeBtn.Get()) b->GetGameObject()->SetActive(false);
        // A free gift can always be taken, whatever an earlier video opening left.
        if (auto* b = nextLevelBtn.Get()) b->SetInteractable(true);
        Vantor::AnalyticsManager::OnUMengGamePageEvent(scenes.Present, false);
    } else {
        ShowTerm(titleText.Get(), "Unlock get");
        ShowText(btnText, false);
        ShowText(btnADText, true);
        if (auto* image = ADImage.Get()) image->SetEnabled(true);
        if (auto* b = closeBtn.Get()) b->GetGameObject()->SetActive(true);
        // The button can be pressed only if a video is ready at this moment, which is why the free
        // branch has to switch it back on.
        if (auto* b = nextLevelBtn.Get()) {
            b->SetInteractable(Vantor::AdsManager::IsRewardVideoReady());
        }
        Vantor::AnalyticsManager::OnRVButtonShow(scenes.RVSettleSkinUnlock);
        Vantor::AnalyticsManager::OnUMengGamePageEvent(scenes.Present, true);
    }
}

void PresentPage::RandomUnlock() {
    GameAudioController::PlayButtonAudio();
    engine::ui::Image* image = giftImage.Get();
    if (!image) return;
    const std::int32_t id = ChosenProductId();
    // With no gift the picture is cleared and disabled, so the one from an earlier opening does
    // not linger. A chosen id that the store cannot find ends the same way.
    if (id == NO_GIFT) {
        image->SetSprite("");
        image->SetEnabled(false);
        return;
    }
    const Brenvale::StoreProduct* product = StoreController::GetProduct(id);
    image->SetSprite(product ? product->previewSprite : std::string());
    image->SetEnabled(product != nullptr);
}

// ---- taking the gift -------------------------------------------------------------------------

void PresentPage::Grant() {
    const std::int32_t id = ChosenProductId();
    if (id == NO_GIFT) return;
    unlockID = id;
    auto& owned = StoreController::savedData.unlockedProductsIds;
    // The id is added only if it is missing, so a repeated grant leaves no duplicate in the saved
    // list.
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
    // Saved before the product is selected, so the unlock is stored whatever the selection does.
    StoreController::Save();
    StoreController::TryToSelectProduct(StoreController::GetProduct(id));
}

void PresentPage::NextLevel() {
    GameAudioController::PlayButtonAudio();
    if (isNoADReward) {
        Grant();
        // Set for a free gift too, and before Close, which reads it.
        isADGet = true;
        Close();
        return;
    }
    const std::string& scene = ScreenConfig::AdScenes().RVSettleSkinUnlock;
    Vantor::AnalyticsManager::OnRVButtonClick(scene);
    // The callback can come after the page has been destroyed, so it holds a Ref, whose Get then
    // gives null, and not a bare this.
    engine::Ref<PresentPage> self(this);
    Vantor::AdsManager::ShowRewardVideo(scene, scene, [self] {
        PresentPage* page = self.Get();
        if (!page) return;
        page->Grant();
        page->isADGet = true;
        page->Close();
    });
}

void PresentPage::Close() {
    // The broadcast needs both the settle page open and a gift taken; leaving by the close button
    // without taking one sends nothing. It goes out before this page closes.
    if (UIPages::IsOpened(UIPages::Page::Settle) && isADGet) {
        engine::Log::Info("rewardGet");
        Vantor::Messenger::Broadcast(Vantor::GameEvent::On_PRESENT_SLIDER_UPDATE);
    }
    UIPages::Close(UIPages::Page::Present);
    GameAudioController::PlayButtonAudio();
}

// ---- template --------------------------------------------------------------------------------

engine::GameObject* PresentPage::BuildTemplate() {
    // The page wakes once its fields are set, also when built outside Instantiate.
    engine::ConstructionScope construction;
    using W = ScreenWidgets;
    engine::GameObject* root = W::PageRoot("PresentPage");
    Vantor::UIBasePageAnimation::AddTo(root);

    engine::GameObject* panel = W::Panel("Panel", root, {0, -20}, {900, 1160});
    engine::ui::Text* title = W::Ribbon(panel, "NewItemUnlocked", W::PURPLE);
    W::Icon("Glow", panel, W::CENTER, {0, 150}, {700, 700}, "ui/glow",
            engine::Color(1.0f, 0.85f, 0.35f, 0.8f));
    // Starts without a picture; RandomUnlock sets it at each opening. It shares its centre with
    // the larger glow made just before it.
    engine::ui::Image* gift = W::Icon("GiftImage", panel, W::CENTER, {0, 150}, {420, 420}, "");

    auto take = W::Button("NextLevelBtn", panel, W::CENTER, {0, -300}, {580, 160}, W::GREEN, "",
                          "GetIt", 64);
    // A second caption on the same button: OnOpen shows this one for a video gift and the button's
    // own label for a free one, never both.
    engine::ui::Text* videoCaption = W::TermLabel("BtnADText", take.button->GetGameObject(),
                                                  W::CENTER, {0, 4}, {460, 140}, "Unlock", 64);
    engine::ui::Image* marker = W::VideoMarker(take.button->GetGameObject(), 72);
    // Below the ribbon, in the panel's corner.
    auto close =
        W::RoundButton("CloseBtn", panel, W::TOP_RIGHT, {-60, -140}, 96, W::RED, "fa/times");
    const W::CoinCounter coins = W::Coins(root);

    auto* page = root->AddComponent<PresentPage>();
    // Marks the page for MainPage::PopUpOver, which hides the main page's corner buttons while the
    // gift is up.
    page->IsPopUp = true;
    page->nextLevelBtn = take.button;
    page->closeBtn = close.button;
    page->coinText = coins.text;
    page->titleText = title;
    page->btnText = take.label;
    page->btnADText = videoCaption;
    page->ADImage = marker;
    page->giftImage = gift;
    return root;
}
