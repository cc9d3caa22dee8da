// DefeatPage: the page shown when a struck pedestrian has lost the level: a free restart of
// the level, and for a rewarded video a retry with the cars still on the board (cars that
// have left stay gone). It shows the balance and the gift bar as they are; losing adds nothing.
#pragma once

#include "engine/core/Ref.h"
#include "kit/pages/UIBasePage.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui
class ScreenTween;

class DefeatPage : public Vantor::UIBasePage {
public:
    // Set on the template.
    engine::Ref<engine::ui::Button> retryBtn;           // free restart
    engine::Ref<engine::ui::Button> retryLeftStepsBtn;  // video: the cars left on the board
    engine::Ref<engine::ui::Slider> rewardSlider;       // shown, never changed here
    engine::Ref<engine::ui::Text> rewardSliderText;
    engine::Ref<engine::ui::Text> coinText;
    float startSliderValue = 0;
    ScreenTween* _openSequence = nullptr;  // made on creation

    void OnOpen() override;
    void Retry();
    void retryLeftSteps();

    static engine::GameObject* BuildTemplate();

protected:
    void Awake() override;
};
