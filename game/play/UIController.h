// UIController: the game screen's start-up black fade, the way to the heads-up display
// (replay and skip buttons), the screen's safe-area offset, and the rewarded-video request the
// game's buttons share (with its "no video" fallback message).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui
class GameUIController;

// Above the pages, the coin flights and the tutorial hand; below the black start-up fade.
inline constexpr int FLOATING_MESSAGE_SORTING_ORDER = 900;

class UIController : public engine::Component {
public:
    static inline UIController* instance = nullptr;

    engine::ui::Image* blackFadePanel = nullptr;
    engine::ui::Canvas* blackFadeCanvas = nullptr;
    GameUIController* gameUI = nullptr;

    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr std::string_view NO_VIDEO_MESSAGE = "Network error. Please try again later";

    // Screen height minus the safe area's height: computed on first use, then cached.
    static float SafeAreaTopOffset();
    // Forget the cached offset (a new screen; tests).
    static void ResetSafeArea() { safeAreaTopOffset = -1.0f; }

    static void SetReplayButtonVisibility(bool visible);
    static void SetSkipButtonVisibility(bool visible);

    // Asks the ads manager for a rewarded video; `done(true)` once it was watched. Without a
    // video service or a ready video, `done(false)` runs at once and the message is shown.
    static void ShowRewardedVideo(std::string_view sceneId, std::function<void(bool)> done);
    // A short message floating over the game screen: the heads-up canvas, or a canvas of its
    // own above the pages when the heads-up display is a page (as in the shipped game).
    static void ShowFloatingMessage(const std::string& text);
    // The last floating message shown (tests).
    static inline std::string lastFloatingMessage;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static inline float safeAreaTopOffset = -1.0f;
};
