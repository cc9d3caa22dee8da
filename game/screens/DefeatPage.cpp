/*
 * Shows the player a lost level and routes the two ways out of it. Awake binds the buttons once
 * and prepares a single scale tween; each OnOpen then reports the failure, refreshes the figures
 * from saved data, replays that tween and closes pages that would compete with this one. Both ways
 * on close the page before asking GameController for a replay, and both consult
 * UITouchHandler::CanReplay. BuildTemplate assembles the widgets and hands their references to the
 * page.
 */
#include "game/screens/DefeatPage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/model/GameConfig.h"
#include "game/play/UITouchHandler.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenTween.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/StoreScreenLink.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/core/RecordManager.h"
#include "kit/pages/UIBasePageAnimation.h"

void DefeatPage::Awake() {
    if (auto* b = retryBtn.Get()) {
        b->onClick.AddListener([this] { Retry(); });
        // Made once and restarted on every opening. With the 1 s delay and 0.5 s growth, the
        // button reaches full size about 1.5 s after the page opens; unscaled time keeps that
        // independent of the game's time scale.
        _openSequence = ScreenTween::Scale(b->GetGameObject(), engine::Vec3(1), 0.5f)
                            ->SetDelay(1.0f)
                            ->SetUnscaled(true);
    }
    if (auto* b = retryLeftStepsBtn.Get()) b->onClick.AddListener([this] { retryLeftSteps(); });
}

void DefeatPage::OnOpen() {
    const Vantor::AdSceneConfig& scenes = ScreenConfig::AdScenes();
    GameController::LevelFailed = false;
    // The reported number is one above the internal id, so id 4 goes out as "5".
    Vantor::AnalyticsManager::OnLevelFailed(std::to_string(GameController::CurrentLevelId() + 1),
                                            "");
    Vantor::AnalyticsManager::OnRVButtonClick(scenes.RVDefeatRetry);
    UIBasePage::OnOpen();

    const int bar = Vantor::RecordManager::Data.RewardSliderValue;
    // The saved value is a whole percentage: 35 puts the slider at 0.35 and the text at "35%".
    startSliderValue = static_cast<float>(bar) * 0.01f;
    if (auto* s = rewardSlider.Get()) s->SetValueWithoutNotify(startSliderValue);
    if (auto* t = rewardSliderText.Get()) t->SetText(std::to_string(bar) + "%");
    if (auto* t = coinText.Get()) t->SetText(std::to_string(GameController::CoinsCount()));
    GameAudioController::PlaySound(&AudioConfig::fail, ScreenConfig::Game().failVolumePercentage,
                                   1);

    // Zeroed before the restart so the button stays out of sight during the tween's delay, also on
    // a later opening when the last run left it at full size.
    if (auto* b = retryBtn.Get()) b->GetTransform()->SetLocalScale(engine::Vec3(0));
    if (_openSequence) _openSequence->Restart();

    if (UIPages::IsOpened(UIPages::Page::Settings)) UIPages::Close(UIPages::Page::Settings);
    if (UIPages::IsOpened(UIPages::Page::SignIn)) UIPages::Close(UIPages::Page::SignIn);
    StoreScreenLink::CloseIfShowing();

    if (auto* b = retryLeftStepsBtn.Get()) {
        // Checked only here, so a video that becomes ready while the page is open does not enable
        // the button until the next opening.
        b->SetInteractable(Vantor::AdsManager::IsRewardVideoReady());
    }
    Vantor::AnalyticsManager::OnUMengGamePageEvent(scenes.Defeat, true);
}

void DefeatPage::Retry() {
    // A press while the flag is false does nothing and leaves the page open. Keyboard restarts
    // arrive here too, since they invoke the same button's click event.
    if (!UITouchHandler::CanReplay) return;
    GameAudioController::PlayButtonAudio();
    UIPages::Close(UIPages::Page::Defeat);
    GameController::ReplayLevel();
}

void DefeatPage::retryLeftSteps() {
    const std::string& scene = ScreenConfig::AdScenes().RVDefeatRetry;
    Vantor::AnalyticsManager::OnRVButtonClick(scene);
    // The replay runs from the callback, not straight after this call. The callback captures
    // nothing, so it does not depend on this page object still existing.
    Vantor::AdsManager::ShowRewardVideo(scene, scene, [] {
        GameAudioController::PlayButtonAudio();
        UIPages::Close(UIPages::Page::Defeat);
        if (UITouchHandler::CanReplay) {
            GameController::ReplayLevelRetry();
            // DesktopKeys::RestartLevel refuses its direct replay while this is false.
            GameController::canReSetLevel = true;
        }
    });
}

engine::GameObject* DefeatPage::BuildTemplate() {
    // The page wakes once its fields are set, also when built outside Instantiate.
    engine::ConstructionScope construction;
    using W = ScreenWidgets;
    engine::GameObject* root = W::PageRoot("DefeatPage");
    Vantor::UIBasePageAnimation::AddTo(root);

    engine::GameObject* panel = W::Panel("Panel", root, {0, -20}, {900, 1100});
    W::Ribbon(panel, "LevelFailed", W::RED);
    W::Icon("Face", panel, W::TOP, {0, -300}, {240, 240}, "emoji/1F635");
    W::TermLabel("Hint", panel, W::CENTER, {0, 130}, {820, 70}, "LevelFailedHint", 44, W::INK);

    W::TermLabel("GiftCaption", panel, W::CENTER, {-50, 45}, {560, 60}, "GiftProgress", 42, W::INK);
    const W::ProgressBar bar = W::GiftBar(panel, {-50, -20}, {600, 76});
    W::Icon("Gift", panel, W::CENTER, {330, -14}, {110, 110}, "fa/gift", W::PURPLE);

    auto keepGoing = W::Button("RetryLeftStepsBtn", panel, W::CENTER, {0, -210}, {660, 160},
                               W::ORANGE, "fa/play-circle", "KeepGoing", 58);
    auto restart = W::Button("RetryBtn", panel, W::CENTER, {0, -395}, {520, 136}, W::GREEN,
                             "fa/refresh", "Restart", 54);
    const W::CoinCounter coins = W::Coins(root);

    auto* page = root->AddComponent<DefeatPage>();
    page->IsPopUp = true;
    // Awake reads the button references to attach the clicks, so they must be set before the
    // construction scope ends; a null one there would leave its button without a listener.
    page->retryBtn = restart.button;
    page->retryLeftStepsBtn = keepGoing.button;
    page->rewardSlider = bar.slider;
    page->rewardSliderText = bar.text;
    page->coinText = coins.text;
    return root;
}
