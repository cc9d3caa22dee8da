/*
 * Keeps the buttons and the caption over the running level in step with the game. Awake wires the
 * clicks and two listeners, OnOpen refreshes the page from the current level and the saved record,
 * and Update then polls for a covering pop-up and for a jam. SetButtonAndLevelText decides which
 * buttons a level allows, while ShowCornerButtons overrides it as long as a pop-up is up.
 * BuildTemplate has to set the button references before the page wakes, because Awake binds
 * through them and skips empty ones.
 */
#include "game/screens/MainPage.h"

#include "kit/pages/UIManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/play/HintGiver.h"
#include "game/play/LevelController.h"
#include "game/play/UITouchHandler.h"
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

constexpr std::string_view MORE_GAMES_CHANNEL = "oppo";

void Show(const engine::Ref<engine::ui::Button>& button, bool visible) {
    if (auto* b = button.Get()) b->GetGameObject()->SetActive(visible);
}

void Bind(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (auto* b = button.Get()) b->onClick.AddListener(std::move(action));
}

// Compares the record's reward times with its login days: 2 against 3 means a reward waits, 3
// against 3 means none does.
bool RewardWaiting() {
    const auto& record = Vantor::RecordManager::Data;
    return record.GETRewardTimes() < record.loginDayNum;
}

}  // namespace

// ---- page life -------------------------------------------------------------------------------

void MainPage::Awake() {
    Bind(settingsButton, [this] { Settings(); });
    Bind(resetButton, [this] { ReplayButton(); });
    Bind(shopButton, [this] { ShopButton(); });
    Bind(signInButton, [this] { SignIn(); });
    Bind(dayAddButton, [this] { DayAdd(); });
    Bind(leisureGamesButton, [this] { LeisureGames(); });
    Bind(hintButton, [this] { Hint(); });
    Bind(jamRestartButton, [this] { JamRestart(); });
    // The pulse loops without end, so it is made once here and UpdateSignInBtn only plays or
    // pauses it. Without a sign-in button signInAnim stays null.
    if (auto* b = signInButton.Get()) {
        signInAnim = ScreenTween::Scale(b->GetGameObject(), engine::Vec3(SIGN_IN_PULSE_SCALE),
                                        SIGN_IN_PULSE_SECONDS)
                         ->SetLoops(ScreenTween::INFINITE_LOOPS, true);
    }
    // Set once: neither SetButtonAndLevelText nor ShowCornerButtons touches this button, so it
    // keeps its state while the others come and go.
    Show(dayAddButton, ScreenConfig::TesterButtons());
    languageListener_ = Vantor::Localization::AddLanguageListener([this] { WriteLevelText(); });
    // Kept in a member because OnDestroy has to hand the same callback to RemoveListener.
    rewardTimesListener_ = Vantor::Callback<>(this, &MainPage::UpdateSignInBtn);
    Vantor::Messenger::AddListener(Vantor::GameEvent::On_REWARD_TIME_UPDATE, rewardTimesListener_);
}

void MainPage::OnDestroy() {
    UIBasePage::OnDestroy();
    // The listener's lambda holds a bare this, so if it stayed registered a later change of
    // language would call into a destroyed page.
    Vantor::Localization::RemoveLanguageListener(languageListener_);
    // A page that is gone must not hear the next broadcast.
    Vantor::Messenger::RemoveListener(Vantor::GameEvent::On_REWARD_TIME_UPDATE,
                                      rewardTimesListener_);
}

void MainPage::OnOpen() {
    UIBasePage::OnOpen();
    SetButtonAndLevelText(GameController::CurrentLevelId());
    if (auto* b = signInButton.Get()) b->GetTransform()->SetLocalScale(engine::Vec3(1));
    UpdateSignInBtn();

    const Vantor::AdSceneConfig& scenes = ScreenConfig::AdScenes();
    // The win count is tested for equality, so a reopening after the fourth win does not bring the
    // sign-in page up again.
    if (RewardWaiting() && GameController::LevelPassedNum == SIGN_IN_AFTER_WINS) {
        UIPages::Open(UIPages::Page::SignIn);
        Vantor::AnalyticsManager::OnUMengGamePageEvent(scenes.SignIn, true);
    }
    // ReplayButton refuses while this is false, so opening the page allows replays again.
    GameController::canReSetLevel = true;
    Vantor::AdsManager::ShowBanner(scenes.BannerMain, scenes.BannerMain, Vantor::BannerPos::Bottom);
    auto& record = Vantor::RecordManager::Data;
    // The flag turns true at the first opening and is saved at once, so later openings with the
    // same record do not send the first-open event again.
    if (!record.firstLogin) {
        record.firstLogin = true;
        Vantor::RecordManager::Save();
        Vantor::AnalyticsManager::OnCustomEvent(scenes.FirstOpenMenuUI,
                                                Vantor::AnalyticsSDK::Default);
    }
    Vantor::AnalyticsManager::OnUMengGamePageEvent(scenes.Main, true);
}

// The level counts from 0. At 0 the six buttons handled here are hidden and the caption shows 1;
// at 4 they show, the games button only on its channel, and the caption shows 5. The number is
// stored before the caption is written because WriteLevelText reads it from shownLevel_, also when
// the language changes later.
void MainPage::SetButtonAndLevelText(int level) {
    const bool played = level != 0;
    Show(settingsButton, played);
    Show(resetButton, played);
    Show(shopButton, played);
    Show(signInButton, played);
    Show(leisureGamesButton, played && Vantor::AppManager::GetChannelName() == MORE_GAMES_CHANNEL);
    Show(hintButton, played);
    shownLevel_ = level;
    WriteLevelText();
}

void MainPage::WriteLevelText() {
    if (auto* text = levelText.Get()) {
        text->SetText(Vantor::Localization::GetTranslation("Level") + " " +
                      std::to_string(shownLevel_ + 1));
    }
}

// A listed page counts only if its object still exists, is switched on and is marked IsPopUp. The
// asking page is left out, so it cannot cover itself.
bool MainPage::PopUpOver(const Vantor::UIBasePage* self) {
    for (const auto& [path, ref] : Vantor::UIManager::pages()) {
        const Vantor::UIBasePage* page = ref.Get();
        if (page != nullptr && page != self && page->IsPopUp &&
            page->GetGameObject()->ActiveSelf())
            return true;
    }
    return false;
}

void MainPage::Update() {
    // Every frame while covered: the page's own refreshes may show the buttons meanwhile.
    const bool covered = PopUpOver(this);
    // cornersHidden_ gives one more pass on the first frame after the pop-up has gone. That pass
    // restores the buttons and clears the flag, and later uncovered frames skip the work.
    if (covered || cornersHidden_) ShowCornerButtons(!covered);
    // Polled after the corner buttons are settled. A new answer sets the hint button once more, so
    // that step has to check covered and the level itself, or the button would reappear under a
    // pop-up.
    const std::optional<bool> jammed = jam_.Poll();
    // Without a value the banner and the hint button stay as they are.
    if (!jammed) return;
    if (auto* banner = jamBanner.Get()) banner->SetActive(*jammed);
    // A hint has nothing to show on a jammed park.
    Show(hintButton, !*jammed && !covered && GameController::CurrentLevelId() != 0);
}

void MainPage::ShowCornerButtons(bool shown) {
    cornersHidden_ = !shown;
    // Showing goes back through SetButtonAndLevelText instead of switching all six on, so the
    // rules for level 0 and for the channel still hold.
    if (shown) {
        SetButtonAndLevelText(GameController::CurrentLevelId());
        return;
    }
    for (const auto* b : {&settingsButton, &resetButton, &shopButton, &signInButton,
                          &leisureGamesButton, &hintButton}) {
        Show(*b, false);
    }
}

void MainPage::UpdateSignInBtn() {
    if (!signInAnim) return;
    if (RewardWaiting()) {
        signInAnim->Play();
    } else {
        // Pausing alone would leave the button at whatever size the pulse had reached, so the
        // scale goes back to 1.
        signInAnim->GetTransform()->SetLocalScale(engine::Vec3(1));
        signInAnim->Pause();
    }
}

// ---- button actions --------------------------------------------------------------------------

void MainPage::Settings() {
    GameAudioController::PlayButtonAudio();
    UIPages::Open(UIPages::Page::Settings);
}

void MainPage::SignIn() {
    GameAudioController::PlayButtonAudio();
    UIPages::Open(UIPages::Page::SignIn);
    Vantor::AnalyticsManager::OnUMengGamePageEvent(ScreenConfig::AdScenes().SignIn, false);
}

void MainPage::ShopButton() {
    GameAudioController::PlaySound(&AudioConfig::storeEnter);
    StoreScreenLink::OpenStore();
}

void MainPage::LeisureGames() {
    GameAudioController::PlayButtonAudio();
    Vantor::AppManager::LeisureGameSubject();
}

void MainPage::ReplayButton() {
    // Not while a car is still moving or a struck pedestrian has ended the level.
    if (!UITouchHandler::CanReplay || !GameController::canReSetLevel) return;
    if (engine::Random::Range(0, 2) == 0) {
        const std::string& scene = ScreenConfig::AdScenes().InterReset;
        Vantor::AdsManager::ShowInterVideo(scene, scene, false);
    }
    StopAllFrameTasks();
    // A second press during a replay must not start another one on top of it.
    if (!LevelController::isReplaying) LevelController::ReplayLevel();
    GameController::inColliderCar = 0;
    GameAudioController::PlayButtonAudio();
}

void MainPage::Hint() {
    GameAudioController::PlayButtonAudio();
    HintGiver::Ask();
}

void MainPage::JamRestart() {
    if (auto* banner = jamBanner.Get()) banner->SetActive(false);
    // Forced on because ReplayButton would otherwise return at its first test; canReSetLevel can
    // still refuse the restart.
    UITouchHandler::CanReplay = true;
    ReplayButton();
}


void MainPage::DayAdd() {
    GameAudioController::PlayButtonAudio();
    auto& record = Vantor::RecordManager::Data;
    // One more login day can leave a reward waiting: with reward times at 3, going from day 3 to
    // day 4 makes RewardWaiting true. The record is saved before FinishLevel runs.
    record.loginDayNum += 1;
    record.RewardSliderValue = 90;
    Vantor::RecordManager::Save();
    GameController::FinishLevel();
}

// ---- template --------------------------------------------------------------------------------

engine::GameObject* MainPage::BuildTemplate() {
    // The page wakes once its fields are set, also when built outside Instantiate.
    engine::ConstructionScope construction;
    using W = ScreenWidgets;
    engine::GameObject* root = W::PageRoot("MainPage");
    Vantor::UIBasePageAnimation::AddTo(root);

    engine::GameObject* caption = W::Rect("LevelCaption", root, W::TOP, {0, -150}, {480, 124});
    // The caption is no raycast target, so it does not catch touches meant for what lies below it.
    W::Picture(caption, "ui/pill", engine::Color(0.10f, 0.14f, 0.28f, 0.55f), true)
        ->SetRaycastTarget(false);
    engine::ui::Text* level =
        W::Label("LevelText", caption, W::CENTER, {0, 2}, {460, 110}, "Level 1", 66);

    auto settings =
        W::RoundButton("SettingsButton", root, W::TOP_LEFT, {110, -150}, 128, W::BLUE, "fa/cog");
    auto reset = W::RoundButton("ResetButton", root, W::TOP_RIGHT, {-110, -150}, 128, W::GREEN,
                                "fa/refresh");
    // The side buttons sit in the band between the caption and the park: the game camera frames
    // the park across the whole width, so a button at the screen's side would cover cars.
    auto shop = W::RoundButton("ShopButton", root, W::TOP_LEFT, {110, -340}, 128, W::ORANGE,
                               "fa/shopping-cart", "Shop");
    auto signIn = W::RoundButton("SignInButton", root, W::TOP_RIGHT, {-110, -340}, 128, W::PURPLE,
                                 "fa/calendar-check-o", "SignIn");
    // The second column stands at 270 against 110 for the first, which leaves 32 between buttons
    // of size 128. The hint button mirrors it on the right.
    auto games = W::RoundButton("LeisureGamesButton", root, W::TOP_LEFT, {270, -340}, 128, W::BLUE,
                                "fa/gamepad", "MoreGames");
    auto dayAdd = W::RoundButton("DayAddButton", root, W::BOTTOM_LEFT, {90, 360}, 96,
                                 engine::Color(0.55f, 0.58f, 0.66f), "fa/forward");
    auto hint = W::RoundButton("HintButton", root, W::TOP_RIGHT, {-270, -340}, 128,
                               engine::Color(0.98f, 0.75f, 0.20f), "fa/lightbulb-o", "Hint");
    // Captions over the scene sit on a soft dark pill: the road and grass behind them are
    // mid-tones that dark or light text alone does not read on.
    for (const auto* parts : {&shop, &signIn, &games, &hint}) {
        engine::GameObject* button = parts->button->GetGameObject();
        engine::GameObject* back = W::Rect("LabelBack", button, W::BOTTOM, {0, -26}, {138, 44});
        W::Picture(back, "ui/pill", engine::Color(0.10f, 0.14f, 0.28f, 0.55f), true)
            ->SetRaycastTarget(false);
        // The pill is made after the label, so it takes the label's place among the siblings to
        // lie beneath the text instead of over it.
        back->SetSiblingIndex(parts->label->GetGameObject()->SiblingIndex());
    }

    // The jam banner, below the park and above the banner ad.
    engine::GameObject* jam = W::Rect("JamBanner", root, W::BOTTOM, {0, 400}, {900, 240});
    W::Picture(jam, "ui/panel", engine::Color(1.0f, 0.98f, 0.94f), true);
    W::TermLabel("JamText", jam, W::CENTER, {0, 50}, {840, 80}, "JamBanner", 40, W::INK);
    auto restart = W::Button("JamRestartButton", jam, W::CENTER, {0, -50}, {380, 100}, W::GREEN,
                             "fa/refresh", "Restart", 44);
    // Stays off until Update polls a jam.
    jam->SetActive(false);

    auto* page = root->AddComponent<MainPage>();
    page->levelText = level;
    page->settingsButton = settings.button;
    page->resetButton = reset.button;
    page->shopButton = shop.button;
    page->signInButton = signIn.button;
    page->leisureGamesButton = games.button;
    page->dayAddButton = dayAdd.button;
    page->hintButton = hint.button;
    page->jamBanner = jam;
    page->jamRestartButton = restart.button;
    return root;
}
