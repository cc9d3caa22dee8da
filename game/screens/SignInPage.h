// SignInPage: the seven-day sign-in calendar. Every day the game is started earns one claim;
// the page ticks the claimed days, pulses today's cell and pays today's reward: coins (twice as
// many after a rewarded video) or, on the seventh day, a free skin through the present page
// (1000 coins when every skin is owned). It fades and grows in on its own and shrinks away
// 0.6 s after the coins have arrived. The first week's entries of the calendar are shown until
// seven claims are taken, the second week's from then on.
//
// Index: fields - page life - claiming - buttons - template.
#pragma once

#include <cstdint>

#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "kit/pages/UIBasePage.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
class ScreenTween;
class SignInPageContentField;
struct ChallengeRewardData;

class SignInPage : public Vantor::UIBasePage {
public:
    static constexpr int WEEK_DAYS = 7;
    static constexpr std::int32_t ALL_SKINS_OWNED_COINS = 1000;
    static constexpr int VIDEO_MULTIPLIER = 2;
    static constexpr float FADE_IN_SECONDS = 0.5f;
    static constexpr float SCALE_IN_SECONDS = 0.3f;
    static constexpr float SCALE_OUT_SECONDS = 0.3f;
    static constexpr float CLOSE_AFTER_COINS = 0.6f;

    // ---- fields (set on the template unless noted) -------------------------------------------
    engine::Ref<engine::ui::Button> clickPresentBtn;  // claim of a gift day; carries the face
    engine::Ref<engine::ui::Button> clickRewardBtn;   // claim with a video: double coins
    engine::Ref<engine::ui::Button> clickNormalBtn;   // claim
    engine::Ref<engine::ui::Button> clickCloseBtn;    // shown when no claim waits
    engine::Ref<engine::ui::Button> closeBtn;         // corner close
    engine::Ref<engine::ui::Image> clickPresentFace;  // the two-state face of clickPresentBtn
    engine::Ref<SignInPageContentField> contentFields[WEEK_DAYS];
    engine::Ref<engine::ui::Text> coinText;
    engine::Ref<engine::GameObject> mask;              // blocks input while the reward is paid
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // the fade-in (taken on creation)
    ScreenTween* _openSequence = nullptr;  // made on creation: the normal button grows in
    bool doubleCoins = false;
    std::int32_t availableIndex = 0;
    std::int32_t dayIndex = 0;
    std::int32_t rewardIndex = 0;

    // ---- page life ---------------------------------------------------------------------------
    void OnOpen() override;
    // The week's rewards in the cells.
    void SetContentFieldData();
    // Ticks, today's pulse and the buttons for the record's claim counters.
    void CheckContentField();

    // ---- claiming ----------------------------------------------------------------------------
    // Takes today's reward.
    void OnClick();
    // Takes today's reward after a rewarded video, coins doubled.
    void OnRewardClick();
    void OnFlyOver();

    // ---- buttons -----------------------------------------------------------------------------
    void Close();
    void CoinButtonsShow();
    void PresentButtonShow();
    void CloseButtonShow();
    // The claim button's face: active (a claim waits) or forbidden.
    void SetPresentFace(bool active);

    static engine::GameObject* BuildTemplate();

protected:
    void Awake() override;

private:
    const ChallengeRewardData* Entry(std::int32_t index) const;
    void GetSignInReward();
    void PayCoins(std::int32_t coins);
    void SetMask(bool shown);
    engine::Task CloseLater(float seconds);

    bool closing_ = false;
    ScreenTween* scaleIn_ = nullptr;
    ScreenTween* scaleOut_ = nullptr;
};
