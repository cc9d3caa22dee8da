/*
 * Runs the level-complete page from the reward to the start of the next level. OnOpen resets the
 * page, works out the coins and raises the stored gift progress, and Update then moves the visible
 * bar up to that stored value. The coins are paid only when the player collects, through
 * NormalCoins directly or through MoreCoins after a video; OnFlyOver then leads to NextLevel after
 * a short delay. The input mask guards the opening and the payment. RecordManager::Data is shared
 * state, changed in memory on opening and written out by NextLevel.
 */
#include "game/screens/SettlePage.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/model/GameConfig.h"
#include "game/play/LevelController.h"
#include "game/play/LevelPar.h"
#include "game/screens/FlyCoinPage.h"
#include "game/screens/PresentPage.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenTween.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/StoreScreenLink.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppManager.h"
#include "kit/core/GameEvent.h"
#include "kit/core/Localization.h"
#include "kit/core/Messenger.h"
#include "kit/core/RecordManager.h"
#include "kit/pages/UIBasePageAnimation.h"

namespace {

// A tick of the bar is just over one percentage point.
constexpr float BAR_STEP = 0.01f;

std::string Percent(int value) {
    return std::to_string(value) + "%";
}

std::string Plus(int value) {
    return "+" + std::to_string(value);
}

void Bind(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (auto* b = button.Get()) b->onClick.AddListener(std::move(action));
}

void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool on) {
    if (auto* b = button.Get()) b->SetInteractable(on);
}

}  // namespace

// ---- page life -------------------------------------------------------------------------------

void SettlePage::Awake() {
    Bind(nextLevelBtn, [this] { NormalCoins(); });
    Bind(moreCoinsBtn, [this] { MoreCoins(); });
    Bind(presentBtn, [this] { ADGetPresentSkin(); });
    Bind(particleBtn, [this] { ParticleTestShow(); });
    if (auto* b = particleBtn.Get()) b->GetGameObject()->SetActive(ScreenConfig::TesterButtons());
    // Without this button _openSequence stays null, which OnOpen checks before restarting it.
    if (auto* b = nextLevelBtn.Get()) {
        // A second of pause, then the button grows in; on real time, reusable.
        _openSequence = ScreenTween::Scale(b->GetGameObject(), engine::Vec3(1), 0.5f)
                            ->SetDelay(1.0f)
                            ->SetUnscaled(true);
    }
    // Kept in a member because OnDestroy has to hand the same callback back to remove it.
    sliderListener_ = Vantor::Callback<>(this, &SettlePage::UpdateSliderInfo);
    Vantor::Messenger::AddListener(Vantor::GameEvent::On_PRESENT_SLIDER_UPDATE, sliderListener_);
    languageListener_ = Vantor::Localization::AddLanguageListener([this] {
        auto* t = rewardSliderText.Get();
        // Only the full bar shows translated words; below that the text is a plain percentage,
        // which a change of language leaves correct.
        if (t != nullptr && isSliderMaxValue)
            t->SetText(Vantor::Localization::GetTranslation("GetReward"));
    });
}

void SettlePage::OnDestroy() {
    UIBasePage::OnDestroy();
    // Both listeners point at this page, so they must go with it; otherwise a later message or
    // language change would call into a destroyed object.
    Vantor::Localization::RemoveLanguageListener(languageListener_);
    Vantor::Messenger::RemoveListener(Vantor::GameEvent::On_PRESENT_SLIDER_UPDATE, sliderListener_);
}

void SettlePage::OnOpen() {
    const Vantor::AdSceneConfig& scenes = ScreenConfig::AdScenes();
    Vantor::AdsManager::HideBanner();
    Vantor::AnalyticsManager::OnRVButtonShow(scenes.RVSettleMoreCoins);
    Vantor::AnalyticsManager::OnUMengGamePageEvent(scenes.Settle, true);

    // The gift button shows but takes no press until the bar is full.
    if (auto* image = ADImage.Get()) image->SetEnabled(false);
    SetInteractable(presentBtn, false);
    // The page object can be opened again, so the flags from the last visit are cleared; a
    // leftover isSliderMaxValue would make Update return at once and freeze the bar.
    isSliderMaxValue = false;
    sliderDone = false;
    SetMask(true);
    // The mask is lifted by this timer or by Update when the bar arrives, whichever comes first.
    // When all skins are owned Update returns early, and this timer alone frees the buttons.
    StartFrameTask(HideMaskLater(particleDuration));

    // Shrunk to nothing before the page opens, so the button is not seen at full size during the
    // tween's one-second delay.
    if (auto* b = nextLevelBtn.Get()) b->GetTransform()->SetLocalScale(engine::Vec3(0));
    UIBasePage::OnOpen();
    if (_openSequence) _openSequence->Restart();

    if (UIPages::IsOpened(UIPages::Page::Settings)) UIPages::Close(UIPages::Page::Settings);
    if (UIPages::IsOpened(UIPages::Page::SignIn)) UIPages::Close(UIPages::Page::SignIn);
    StoreScreenLink::CloseIfShowing();

    // The completed count does not yet include this win, hence the + 1: a setting of 5 asks for
    // the review when the count is 4.
    if (GameController::CurrentLevelId() + 1 == ScreenConfig::Game().fiveStarsReview) {
        Vantor::AppManager::RequestStoreReview();
    }

    // Nothing has been paid yet, so this is the balance before the reward; OnFlyOver shows it
    // again afterwards.
    ShowBalance();
    ShowSwipes();
    CalculateCoins();
    if (auto* t = normalCoinText.Get()) t->SetText(Plus(curLevelCoins));
    if (auto* t = rewardCoinText.Get()) t->SetText(Plus(curLevelCoins * VIDEO_MULTIPLIER));

    auto& record = Vantor::RecordManager::Data;
    // The bar starts from the old value and the record is raised further down, which gives Update
    // a distance to fill. With 30 stored, the bar starts at 0.3, the record becomes 40 and the
    // target is 0.4.
    startSliderValue = static_cast<float>(record.RewardSliderValue) * 0.01f;
    if (auto* s = rewardSlider.Get()) s->SetValueWithoutNotify(startSliderValue);
    if (auto* t = rewardSliderText.Get()) t->SetText(Percent(record.RewardSliderValue));
    // In memory only: NextLevel saves it.
    record.RewardSliderValue += BAR_GAIN;
    // With no skin left to win there is nothing to fill for: the stored progress goes back to
    // zero, and Update leaves the bar alone.
    if (record.AllSkinGet()) {
        record.RewardSliderValue = 0;
        if (auto* t = rewardSliderText.Get()) t->SetText(Percent(0));
    }
    // Asked once per opening; a video that becomes ready later does not enable the button during
    // this visit.
    SetInteractable(moreCoinsBtn, Vantor::AdsManager::IsRewardVideoReady());
}

engine::Task SettlePage::HideMaskLater(float seconds) {
    co_await engine::Seconds{seconds};
    SetMask(false);
}

void SettlePage::SetMask(bool shown) {
    if (auto* m = mask.Get()) m->SetActive(shown);
}

void SettlePage::ShowBalance() {
    if (auto* t = coinText.Get()) t->SetText(std::to_string(GameController::CoinsCount()));
}

// A negative par means unknown and selects the term without a par. Each slot is replaced once, at
// its first occurrence, and a term lacking a slot is left as it is, so the second put is harmless
// there. With 12 and 10, "{0}" becomes 12 and "{1}" becomes 10.
std::string SettlePage::SwipesLine(int swipes, int par) {
    const std::string term = par >= 0 ? "SwipesAndPar" : "SwipesOnly";
    std::string text = Vantor::Localization::GetTranslation(term);
    auto put = [&text](const std::string& slot, int value) {
        if (const auto at = text.find(slot); at != std::string::npos)
            text.replace(at, slot.size(), std::to_string(value));
    };
    put("{0}", swipes);
    put("{1}", par);
    return text;
}

void SettlePage::ShowSwipes() {
    const int swipes = LevelController::swipes;
    const int par = LevelPar::Of(LevelController::CurrentLevel());
    // In memory only: NextLevel saves the record.
    Vantor::RecordManager::Data.RecordSwipes(GameController::ActualLevelId(), swipes);
    if (auto* t = parText.Get()) t->SetText(SwipesLine(swipes, par));
    // Set both ways, since the badge may still be showing from an earlier level. At par 10, a win
    // in 10 swipes shows it and one in 11 hides it; an unknown par never does.
    if (auto* badge = perfectBadge.Get()) badge->SetActive(par >= 0 && swipes <= par);
}

// ---- coins -----------------------------------------------------------------------------------

std::int32_t SettlePage::LevelCoins(std::int32_t completedLevels) {
    // The extra COINS_PER_LEVEL stands for the level just won, which the count leaves out. A count
    // of 0 pays 10, 4 pays 50 and 14 reaches 150; from there on the cap holds, so 20 pays 150 and
    // not 210.
    return std::min(COINS_PER_LEVEL * completedLevels + COINS_PER_LEVEL, MAX_LEVEL_COINS);
}

void SettlePage::CalculateCoins() {
    curLevelCoins = LevelCoins(GameController::CurrentLevelId());
}

void SettlePage::NormalCoins() {
    // Blocks the buttons until the page leaves, so that a second press cannot pay the level again.
    SetMask(true);
    // The flight may finish after the page is gone; the reference then tests false and the
    // callback does nothing.
    engine::Ref<SettlePage> self(this);
    auto done = [self] {
        if (self) self->OnFlyOver();
    };
    if (FlyCoinPage* fly = FlyCoinPage::Instance.Get()) {
        // The coins start from the page's own position if there is no collect button to start
        // from.
        engine::Vec3 from = GetTransform()->Position();
        if (auto* b = nextLevelBtn.Get()) {
            if (auto* rect = engine::ui::RectTransform::Of(b->GetGameObject())) rect->Sync();
            from = b->GetTransform()->Position();
        }
        fly->Fly(from, curLevelCoins, done);
        // Paid without waiting for the flight to land, so the reward does not depend on the
        // animation finishing. The counter on the page still shows the old balance until
        // OnFlyOver.
        GameController::PayLevel(curLevelCoins);
    } else {
        // Without the fly-in the coins are paid at once and the page moves on.
        GameController::PayLevel(curLevelCoins);
        // Must follow the payment, because OnFlyOver reads the balance to display it.
        done();
    }
    GameAudioController::PlaySound(&AudioConfig::coin);
}

void SettlePage::MoreCoins() {
    const std::string& scene = ScreenConfig::AdScenes().RVSettleMoreCoins;
    Vantor::AnalyticsManager::OnRVButtonClick(scene);
    // A video can outlast the page, so the callback holds a reference and gives up if the page no
    // longer exists.
    engine::Ref<SettlePage> self(this);
    Vantor::AdsManager::ShowRewardVideo(scene, scene, [self] {
        SettlePage* page = self.Get();
        if (!page) return;
        page->SetMask(true);
        // Raises the amount itself and then takes the ordinary route, so both buttons share one
        // way of paying: 50 becomes 250 before NormalCoins runs. The next OnOpen computes the
        // amount afresh.
        page->curLevelCoins *= VIDEO_MULTIPLIER;
        page->NormalCoins();
    });
}

void SettlePage::OnFlyOver() {
    ShowBalance();
    // The delay leaves the new balance readable for a moment before the page goes.
    StartFrameTask(NextLevelLater(NEXT_LEVEL_DELAY));
}

engine::Task SettlePage::NextLevelLater(float seconds) {
    co_await engine::Seconds{seconds};
    NextLevel();
}

// ---- the gift bar ----------------------------------------------------------------------------

void SettlePage::Update() {
    auto& record = Vantor::RecordManager::Data;
    // Once the gift has been offered, isSliderMaxValue ends the work for this opening.
    if (record.AllSkinGet() || isSliderMaxValue) return;
    engine::ui::Slider* slider = rewardSlider.Get();
    // The bar ends at 1 even if a damaged record asks for more.
    const float target = std::min(static_cast<float>(record.RewardSliderValue) * 0.01f, 1.0f);
    if (slider && slider->Value() < target) {
        ProgressBar();
        return;
    }
    // Runs in the first frame after the bar has arrived, whether or not it is full. The flag keeps
    // later frames from lifting the mask that NormalCoins puts up.
    if (!sliderDone) {
        SetMask(false);
        sliderDone = true;
    }
    // Tests the stored whole number rather than the slider, so rounding in the float cannot decide
    // whether a gift is due.
    if (record.RewardSliderValue < 100) return;

    const std::string& scene = ScreenConfig::AdScenes().RVSettleSkinUnlock;
    SetInteractable(presentBtn, true);
    Vantor::AnalyticsManager::OnRVButtonShow(scene);
    if (auto* t = rewardSliderText.Get()) {
        t->SetText(Vantor::Localization::GetTranslation("GetReward"));
    }
    if (auto* image = ADImage.Get()) image->SetEnabled(true);
    // Set before the present page opens, so that this block runs once and the gift is not chosen
    // again in the next frame.
    isSliderMaxValue = true;
    GetPresentSkin();
}

void SettlePage::ProgressBar() {
    // Time is gathered over the whole fill and the position is computed from the start value, so
    // the speed does not depend on the frame rate. Starting at 0.3 with a sweep of 10 seconds,
    // half a second gives 0.35.
    currentProgress += engine::Time::DeltaTime();
    const float candidate = startSliderValue + currentProgress / sliderDuration;
    // The visible value moves only when it lags by more than one step, which turns a smooth motion
    // into ticks, each with its sound. At 10 seconds per sweep that is roughly one tick every
    // tenth of a second.
    if (candidate - sliderValue > BAR_STEP) {
        GameAudioController::PlaySound(&AudioConfig::percentage);
        sliderValue = candidate;
    }
    engine::ui::Slider* slider = rewardSlider.Get();
    if (!slider) return;
    slider->SetValueWithoutNotify(sliderValue);
    if (auto* t = rewardSliderText.Get()) {
        // The fraction is cut off, so 0.408 reads as 40%.
        t->SetText(Percent(static_cast<int>(slider->Value() * 100.0f)));
    }
}

void SettlePage::ADGetPresentSkin() {
    const std::string& scene = ScreenConfig::AdScenes().RVSettleSkinUnlock;
    Vantor::AnalyticsManager::OnRVButtonClick(scene);
    // The callback captures nothing of this page and works even if the page has gone by the time
    // the video ends.
    Vantor::AdsManager::ShowRewardVideo(scene, scene, [] {
        // The gift chosen when the bar filled, now free.
        PresentPage::isNoADReward = true;
        UIPages::Open(UIPages::Page::Present);
    });
}

void SettlePage::GetPresentSkin() {
    // The flag and the choice of skin come before opening, so the present page finds both in
    // place.
    PresentPage::isNoADReward = false;
    PresentPage::ConfirmUnlockSkin();
    UIPages::Open(UIPages::Page::Present);
}

// Clears only what is visible. The record keeps its value until NextLevel, and isSliderMaxValue
// stays set, so Update does not run the emptied bar up again.
void SettlePage::UpdateSliderInfo() {
    if (auto* s = rewardSlider.Get()) s->SetValueWithoutNotify(0);
    if (auto* t = rewardSliderText.Get()) t->SetText(Percent(0));
    SetInteractable(presentBtn, false);
    if (auto* image = ADImage.Get()) image->SetEnabled(false);
}

void SettlePage::ParticleTestShow() {
    FlyCoinPage::PlayParticle();
}

// ---- leaving ---------------------------------------------------------------------------------

void SettlePage::NextLevel() {
    // Ends any timer still waiting, so a leftover one cannot lift the mask or leave a second time
    // after the page is reopened.
    StopAllFrameTasks();
    // The next fill measures its time from zero; a leftover value would make the bar jump ahead on
    // its first frame.
    currentProgress = 0;
    auto& record = Vantor::RecordManager::Data;
    // A full bar has been used up by its gift. sliderValue has to drop with it: ProgressBar moves
    // only when the new position exceeds the old one, so a value left near 1 would hold the next
    // bar still.
    if (record.RewardSliderValue >= 100) {
        record.RewardSliderValue = 0;
        sliderValue = 0;
    }
    // Comes after the reset, so a full bar is not stored and offered again at the next start. This
    // also writes the swipes recorded by ShowSwipes.
    Vantor::RecordManager::Save();
    GameAudioController::PlayButtonAudio();
    // The page closes and the old level is destroyed before the next one is started, so two levels
    // do not exist side by side.
    UIPages::Close(UIPages::Page::Settle);
    LevelController::DestroyLevel();
    GameController::NextLevel(true);
}

// ---- template --------------------------------------------------------------------------------

engine::GameObject* SettlePage::BuildTemplate() {
    // The page wakes once its fields are set, also when built outside Instantiate.
    engine::ConstructionScope construction;
    using W = ScreenWidgets;
    using engine::Color;
    engine::GameObject* root = W::PageRoot("SettlePage");
    Vantor::UIBasePageAnimation::AddTo(root);

    engine::GameObject* panel = W::Panel("Panel", root, {0, -20}, {900, 1160});
    W::Ribbon(panel, "LevelComplete", W::GREEN);
    W::Icon("StarLeft", panel, W::TOP, {-190, -250}, {150, 150}, "icon/star");
    W::Icon("StarMiddle", panel, W::TOP, {0, -225}, {190, 190}, "icon/star");
    W::Icon("StarRight", panel, W::TOP, {190, -250}, {150, 150}, "icon/star");

    // How the level was won: the swipes against par, and a badge for a win at par.
    engine::ui::Text* parLine =
        W::Label("ParText", panel, W::CENTER, {0, -62}, {760, 56}, "", 40, W::INK);
    engine::GameObject* badge = W::Rect("PerfectBadge", panel, W::CENTER, {0, 300}, {250, 62});
    W::Picture(badge, "ui/button", W::GREEN, true);
    W::TermLabel("PerfectText", badge, W::CENTER, {0, 0}, {240, 58}, "Perfect", 38);
    // Hidden until ShowSwipes has compared the swipes with par.
    badge->SetActive(false);

    // What the level paid.
    W::Icon("RewardCoin", panel, W::CENTER, {-120, 190}, {130, 130}, "icon/coin");
    // The "+10" is a placeholder that OnOpen overwrites, as is the "+50" on the video button.
    engine::ui::Text* normal = W::Label("NormalCoinText", panel, W::CENTER, {100, 190}, {280, 130},
                                        "+10", 100, W::INK, engine::ui::TextAnchor::MiddleLeft);

    // The gift bar and its gift button.
    W::TermLabel("GiftCaption", panel, W::CENTER, {-70, 85}, {560, 60}, "GiftProgress", 42, W::INK);
    const W::ProgressBar bar = W::GiftBar(panel, {-70, 20}, {580, 76});
    auto present =
        W::RoundButton("PresentBtn", panel, W::CENTER, {320, 30}, 150, W::PURPLE, "fa/gift");
    // A child of the gift button that becomes ADImage; OnOpen switches it off, and it returns when
    // the bar is full.
    engine::ui::Image* marker = W::VideoMarker(present.button->GetGameObject(), 64);

    // Five times the coins for a video.
    auto more =
        W::Button("MoreCoinsBtn", panel, W::CENTER, {0, -190}, {660, 170}, W::ORANGE, "", "");
    // The button is created without icon or caption, and its content is placed by hand as
    // children, so it moves and scales with the button.
    W::Icon("Video", more.button->GetGameObject(), W::CENTER, {-240, 4}, {96, 96},
            "fa/play-circle");
    W::Icon("Coin", more.button->GetGameObject(), W::CENTER, {-105, 4}, {104, 104}, "icon/coin");
    engine::ui::Text* reward =
        W::Label("RewardCoinText", more.button->GetGameObject(), W::CENTER, {112, 4}, {300, 140},
                 "+50", 84, Color::White(), engine::ui::TextAnchor::MiddleLeft);

    auto next = W::Button("NextLevelBtn", panel, W::CENTER, {0, -400}, {520, 140}, W::GREEN, "",
                          "Collect", 60);
    // Attached to the root rather than the panel, which keeps it in the screen corner. Awake shows
    // it only when tester buttons are enabled.
    auto particle = W::RoundButton("ParticleBtn", root, W::BOTTOM_LEFT, {90, 150}, 96,
                                   Color(0.55f, 0.58f, 0.66f), "fa/magic");
    const W::CoinCounter coins = W::Coins(root);
    // Created after everything else on the root, so that it lies in front and catches presses
    // meant for the buttons below.
    engine::GameObject* blocker = W::InputMask(root);

    auto* page = root->AddComponent<SettlePage>();
    page->IsPopUp = true;
    page->nextLevelBtn = next.button;
    page->moreCoinsBtn = more.button;
    page->presentBtn = present.button;
    page->particleBtn = particle.button;
    page->coinText = coins.text;
    page->normalCoinText = normal;
    page->rewardCoinText = reward;
    page->rewardSlider = bar.slider;
    page->rewardSliderText = bar.text;
    page->ADImage = marker;
    page->mask = blocker;
    page->parText = parLine;
    page->perfectBadge = badge;
    return root;
}
