// MainPage: the page over the running level: the level caption and the buttons to the
// settings, a replay of the level, the store, the daily sign-in and (on the "oppo" channel)
// more games. Before the first level is passed only the caption shows. The sign-in button
// pulses while a sign-in reward waits, and after the third win of a run the page opens the
// sign-in page by itself. Opening it also shows the bottom banner.
#pragma once

#include "game/play/JamWatch.h"

#include "engine/core/Ref.h"
#include "kit/core/Localization.h"
#include "kit/core/MessengerDelegate.h"
#include "kit/pages/UIBasePage.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class ScreenTween;

class MainPage : public Vantor::UIBasePage {
public:
    static constexpr float SIGN_IN_PULSE_SCALE = 1.1f;
    static constexpr float SIGN_IN_PULSE_SECONDS = 1.0f;
    // The win of the run after which the page opens the sign-in page by itself.
    static constexpr int SIGN_IN_AFTER_WINS = 3;

    // Set on the template.
    engine::Ref<engine::ui::Button> settingsButton;
    engine::Ref<engine::ui::Button> resetButton;
    engine::Ref<engine::ui::Button> shopButton;
    engine::Ref<engine::ui::Button> signInButton;
    engine::Ref<engine::ui::Button> dayAddButton;  // tester shortcut
    engine::Ref<engine::ui::Button> leisureGamesButton;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Button> hintButton;  // the solver's next swipe, for a video or coins
    // A gentle banner when the park can no longer be emptied, with a Restart button.
    engine::Ref<engine::GameObject> jamBanner;
    engine::Ref<engine::ui::Button> jamRestartButton;
    // The sign-in button's pulse, made paused on creation.
    ScreenTween* signInAnim = nullptr;

    void OnOpen() override;
    // Shows or hides the side buttons for a completed-level count and writes the caption.
    void SetButtonAndLevelText(int level);
    // Pulses the sign-in button while a reward waits; otherwise scale 1, still.
    void UpdateSignInBtn();

    // Button actions.
    void Settings();
    void SignIn();
    void ShopButton();
    void LeisureGames();
    void ReplayButton();
    void DayAdd();
    void Hint();
    void JamRestart();

    static engine::GameObject* BuildTemplate();

    // Whether a pop-up page (defeat, settings, pause, sign-in...) is up over this page: the
    // corner buttons then step aside, so the pop-up's ribbon and coin pill never sit on them.
    static bool PopUpOver(const Vantor::UIBasePage* self);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The caption of the shown level in the current language.
    void WriteLevelText();
    void ShowCornerButtons(bool shown);
    bool cornersHidden_ = false;

    JamWatch jam_;
    // The event-bus listener, kept so it can leave with the page.
    Vantor::Callback<> rewardTimesListener_;
    // The caption follows a change of language while the page lives.
    Vantor::Localization::ListenerId languageListener_ = 0;
    int shownLevel_ = 0;
};
