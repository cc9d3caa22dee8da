/*
 * Handles the in-level buttons: replay, skip, shop and the developer level controls. The replay
 * button works as a small cycle shared with the touch input: a click starts the replay, clears
 * UITouchHandler::CanReplay and slides the button out, and Update slides it back once the flag is
 * true again and the replay is over. Showing and hiding are tweens of the button's anchored
 * position, not activation changes.
 */
#include "game/level/GameUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameController.h"
#include "game/input/UITouchHandler.h"
#include "game/level/LevelController.h"
#include "game/level/UIController.h"
#include "kit/core/TweenUIExtensions.h"
#include "kit/tween/Ease.h"
#include "kit/tween/Tween.h"

namespace {

// A missing button or one without a RectTransform is skipped, so callers need no checks of their
// own.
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
    // Waits for the replay to end as well as for the flag, so the button stays out while cars are
    // still being put back.
    if (replayOut_ && UITouchHandler::CanReplay && !LevelController::isReplaying) {
        // Cleared before the slide so that the tween starts once, not on every frame.
        replayOut_ = false;
        SetReplayButtonVisibility(true);
    }
}

void GameUIController::OnReplayClick() {
    if (!UITouchHandler::CanReplay) return;
    // A click during a running replay does not start a second one, but it still clears the flag
    // and hides the button.
    if (!LevelController::isReplaying) LevelController::ReplayLevel();
    // The replay puts every car back: the button returns once the player moves one again.
    UITouchHandler::CanReplay = false;
    replayOut_ = true;
    Slide(replayButton, {BUTTON_HIDDEN, BUTTON_ROW});
}

void GameUIController::SetReplayButtonVisibility(bool visible) {
    Slide(replayButton, {visible ? 0.0f : BUTTON_HIDDEN, BUTTON_ROW});
}

void GameUIController::SetSkipButtonVisibility(bool visible) {
    // The hidden offset has the opposite sign to the replay button's, so the two leave in opposite
    // directions.
    Slide(skipButton, {visible ? 0.0f : -BUTTON_HIDDEN, BUTTON_ROW});
}

void GameUIController::OnSkipClick() {
    // The level is skipped only when the callback reports the video as watched; otherwise it goes
    // on unchanged.
    UIController::ShowRewardedVideo(SKIP_SCENE, [](bool watched) {
        if (watched) GameController::SkipLevel();
    });
}

void GameUIController::OnShopClick() {
    if (openStore) {
        openStore();
    } else {
        engine::Log::Warning("GameUIController: no store screen to open");
    }
}

void GameUIController::OnFirstLevelDevClick() {
    if (!GameController::WinStage) GameController::FirstLevelDev();
}

void GameUIController::OnPrevLevelDevClick() {
    if (!GameController::WinStage) GameController::PrevLevelDev();
}

void GameUIController::OnNextLevelDevClick() {
    if (GameController::WinStage) return;
    // The current level is taken down before the next one is requested.
    LevelController::DestroyLevel();
    GameController::NextLevel(false);
}

void GameUIController::OnHideDevPanelClick() {
    if (devPanel) devPanel->SetActive(false);
}
