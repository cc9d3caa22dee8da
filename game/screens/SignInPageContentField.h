// SignInPageContentField: one day cell of the sign-in calendar: its day caption and reward
// caption, a coin or a gift picture, the tick of a claimed day and the pulse of today's cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ScreenTween;

class SignInPageContentField : public engine::Component {
public:
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float PULSE_SECONDS = 1.0f;

    // Set on the template.
    engine::Ref<engine::ui::Text> indexText;
    engine::Ref<engine::ui::Text> rewardText;
    engine::Ref<engine::GameObject> RewardCoin;
    engine::Ref<engine::GameObject> Present;
    engine::Ref<engine::ui::Image> check;
    bool isPresent = false;
    // Today's pulse, made paused on creation.
    ScreenTween* activeAnim = nullptr;

    // Coin shown, gift and tick hidden.
    void CoinStatus();
    // Gift shown, coin and tick hidden.
    void PresentStatus();
    // Coin and gift hidden, tick shown.
    void RewardGetStatus();
    // Scale 1, pulse paused.
    void DefaultStatus();
    // The pulse plays.
    void NowAvailable();

    bool Ticked() const;

protected:
    void Awake() override;
};
