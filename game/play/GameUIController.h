// GameUIController: the heads-up display of play: the replay button (once the player has
// moved a car), the skip button (after a rewarded video), the shop button and the developer
// panel, kept below the screen's safe-area top.
#pragma once

#include <functional>
#include <string_view>

#include "game/play/JamWatch.h"
#include "game/play/UICanvasAbstract.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

class GameUIController : public UICanvasAbstract {
public:
    engine::ui::RectTransform* safeAreaPanel = nullptr;
    engine::ui::Button* replayButton = nullptr;
    engine::ui::Button* skipButton = nullptr;
    engine::GameObject* devPanel = nullptr;
    // A gentle banner shown when the park can no longer be emptied, with a Restart button.
    engine::GameObject* jamBanner = nullptr;
    engine::ui::Button* jamRestartButton = nullptr;
    engine::ui::Button* hintButton = nullptr;

    static constexpr float SLIDE_SECONDS = 0.5f;
    static constexpr float BUTTON_ROW = 470.0f;     // anchored y of the two buttons
    static constexpr float BUTTON_HIDDEN = 200.0f;  // how far off screen a hidden one slides
    static constexpr float JAM_BANNER_Y = -330.0f;  // anchored y of the jam banner (from the top)
    // Ad scene of the skip button's rewarded video.
    static constexpr std::string_view SKIP_SCENE = "RVSkipLevel";
    // Opens the store screen with its entry animations; bound by the store screen.
    static inline std::function<void()> openStore;

    // ---- button handlers -------------------------------------------------------------------
    void OnReplayClick();
    // The banner's Restart: the level starts over, the banner goes.
    void OnJamRestartClick();
    void OnSkipClick();
    void OnShopClick();
    void OnFirstLevelDevClick();
    void OnPrevLevelDevClick();
    void OnNextLevelDevClick();
    void OnHideDevPanelClick();

    void SetReplayButtonVisibility(bool visible);
    void SetSkipButtonVisibility(bool visible);

protected:
    void Start() override;
    void Update() override;

private:
    // After each swipe, once the cars are at rest: is the park jammed?
    void WatchForJam();
    void SetJamBanner(bool shown);

    bool replayOut_ = false;  // slid out by a replay; back with the next swipe
    JamWatch jam_;
};
