/*
 * Turns HUD clicks into calls on the level, flow and ad code, and slides its buttons and the jam
 * banner in and out. A replay click uses up UITouchHandler::CanReplay and sets replayOut_; Update
 * then waits for CanReplay to come back before it shows the button again. Update also polls the
 * jam watch each frame and passes each verdict on to the banner.
 */
#include "game/play/GameUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Tween.h"
#include "game/core/TweenUIExtensions.h"
#include "game/play/FlowHooks.h"
#include "game/play/GameState.h"
#include "game/play/JamWatch.h"
#include "game/play/LevelController.h"
#include "game/model/Level.h"
#include "game/play/UIController.h"
#include "game/play/UITouchHandler.h"
#include "kit/tween/Ease.h"

namespace {

// Starts a half-second move and returns at once; a missing button or rect is skipped, so a page
// without that button still works.
void Slide(engine::ui::Button* button, engine::Vec2 to) {
    if (button == nullptr) return;
    if (auto* rect = engine::ui::RectTransform::Of(button->GetGameObject())) {
        Brenvale::AnchoredPositionTo(rect, to, GameUIController::SLIDE_SECONDS)
            ->SetEasing(Brenvale::Ease::Type::QuadOut);
    }
}

}  // namespace

void GameUIController::Start() {
    UICanvasAbstract::Start();
    if (safeAreaPanel)
        safeAreaPanel->SetAnchoredPosition({0.0f, -UIController::SafeAreaTopOffset()});
}

void GameUIController::Update() {
    // Both conditions are needed: CanReplay must be set again and the replay animation must be
    // over. Clearing replayOut_ first makes the slide start once instead of every frame.
    if (replayOut_ && UITouchHandler::CanReplay && !LevelController::isReplaying) {
        replayOut_ = false;
        SetReplayButtonVisibility(true);
    }
    WatchForJam();
}

void GameUIController::WatchForJam() {
    // An empty result means no new verdict and leaves the banner as it is; only an explicit false
    // takes it down.
    if (const std::optional<bool> jammed = jam_.Poll()) SetJamBanner(*jammed);
}

void GameUIController::SetJamBanner(bool shown) {
    // Poll answers false on every frame before the first swipe, so an unchanged state has to end
    // here. It also keeps the drop-in from restarting.
    if (jamBanner == nullptr || jamBanner->ActiveSelf() == shown) return;
    jamBanner->SetActive(shown);
    if (!shown) return;
    // Drops in from above the screen.
    if (auto* rect = engine::ui::RectTransform::Of(jamBanner)) {
        // Starts at y -70 (-330 + 260) and settles at -330. Hiding has no animation.
        rect->SetAnchoredPosition({0.0f, JAM_BANNER_Y + 260.0f});
        Brenvale::AnchoredPositionTo(rect, {0.0f, JAM_BANNER_Y}, SLIDE_SECONDS)
            ->SetEasing(Brenvale::Ease::Type::BackOut);
    }
}

void GameUIController::OnJamRestartClick() {
    SetJamBanner(false);
    // OnReplayClick refuses to run while CanReplay is false, so it is set here to let the banner's
    // restart through.
    UITouchHandler::CanReplay = true;
    OnReplayClick();
}

void GameUIController::OnReplayClick() {
    if (!UITouchHandler::CanReplay) return;
    // A replay already under way is not started twice, but the button still slides out.
    if (!LevelController::isReplaying) LevelController::ReplayLevel();
    // The replay puts every car back: the button returns once the player moves one again.
    UITouchHandler::CanReplay = false;
    replayOut_ = true;
    Slide(replayButton, {BUTTON_HIDDEN, BUTTON_ROW});
}

void GameUIController::SetReplayButtonVisibility(bool visible) {
    // Hides towards +200, while the skip button hides towards -200, so the two leave in opposite
    // directions.
    Slide(replayButton, {visible ? 0.0f : BUTTON_HIDDEN, BUTTON_ROW});
}

void GameUIController::SetSkipButtonVisibility(bool visible) {
    Slide(skipButton, {visible ? 0.0f : -BUTTON_HIDDEN, BUTTON_ROW});
}

void GameUIController::OnSkipClick() {
    UIController::ShowRewardedVideo(SKIP_SCENE, [](bool watched) {
        if (watched) FlowHooks::SkipLevel();
    });
}

void GameUIController::OnShopClick() {
    // Calling an empty std::function would throw, so an unbound store only logs a warning.
    if (openStore) {
        openStore();
    } else {
        engine::Log::Warning("GameUIController: no store screen to open");
    }
}

void GameUIController::OnFirstLevelDevClick() {
    if (!GameState::WinStage) FlowHooks::FirstLevelDev();
}

void GameUIController::OnPrevLevelDevClick() {
    if (!GameState::WinStage) FlowHooks::PrevLevelDev();
}

void GameUIController::OnNextLevelDevClick() {
    if (GameState::WinStage) return;
    // The old level's objects go back to their pools before the next level is asked for.
    LevelController::DestroyLevel();
    FlowHooks::NextLevel(false);
}

void GameUIController::OnHideDevPanelClick() {
    if (devPanel) devPanel->SetActive(false);
}
