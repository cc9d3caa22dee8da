// SettlePage: the level-complete page. It pays the level's coins (10 per shown level number,
// at most 150; five times that for a rewarded video), fills the gift-progress bar by 10 points
// in small ticking steps, and when the bar is full opens the present page by itself. Leaving
// it saves the bar and starts the next level with the transition.
//
// Index: fields - page life - coins - the gift bar - leaving - template.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "kit/core/Localization.h"
#include "kit/core/MessengerDelegate.h"
#include "kit/pages/UIBasePage.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui
class ScreenTween;

class SettlePage : public Vantor::UIBasePage {
public:
    static constexpr std::int32_t COINS_PER_LEVEL = 10;
    static constexpr std::int32_t MAX_LEVEL_COINS = 150;
    static constexpr std::int32_t VIDEO_MULTIPLIER = 5;
    static constexpr std::int32_t BAR_GAIN = 10;  // percentage points per won level
    static constexpr float NEXT_LEVEL_DELAY = 0.6f;

    // ---- fields (set on the template unless noted) -------------------------------------------
    engine::Ref<engine::ui::Button> nextLevelBtn;
    engine::Ref<engine::ui::Button> moreCoinsBtn;
    engine::Ref<engine::ui::Button> presentBtn;
    engine::Ref<engine::ui::Button> particleBtn;  // tester: plays the completion effect
    engine::Ref<engine::ui::Text> coinText;
    engine::Ref<engine::ui::Text> normalCoinText;
    engine::Ref<engine::ui::Text> rewardCoinText;
    engine::Ref<engine::ui::Slider> rewardSlider;
    engine::Ref<engine::ui::Text> rewardSliderText;
    engine::Ref<engine::ui::Image> ADImage;
    engine::Ref<engine::GameObject> mask;  // blocks input while animations run
    engine::Ref<engine::ui::Text> parText;           // "12 swipes · par 10"
    engine::Ref<engine::GameObject> perfectBadge;    // shown when the level was won at par
    ScreenTween* _openSequence = nullptr;  // made on creation
    std::int32_t curLevelCoins = 0;
    float particleDuration = 1;
    float sliderDuration = 10;  // seconds for a full 0 -> 1 sweep
    float startSliderValue = 0;
    float currentProgress = 0;
    float sliderValue = 0;
    bool isSliderMaxValue = false;
    bool sliderDone = false;

    // ---- page life ---------------------------------------------------------------------------
    void OnOpen() override;

    // The swipes of the level just won against its par; keeps the best in the record. The
    // line's text, e.g. "12 swipes · par 10" (par unknown: the swipes alone).
    void ShowSwipes();
    static std::string SwipesLine(int swipes, int par);

    // ---- coins -------------------------------------------------------------------------------
    // The reward for the level just won (the completed-level count still names it).
    void CalculateCoins();
    static std::int32_t LevelCoins(std::int32_t completedLevels);
    void NormalCoins();
    void MoreCoins();
    void OnFlyOver();

    // ---- the gift bar ------------------------------------------------------------------------
    void ADGetPresentSkin();
    void GetPresentSkin();
    // The present page reported a gift taken: the bar empties.
    void UpdateSliderInfo();
    void ParticleTestShow();

    // ---- leaving -----------------------------------------------------------------------------
    void NextLevel();

    static engine::GameObject* BuildTemplate();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ProgressBar();
    void ShowBalance();
    void SetMask(bool shown);
    engine::Task HideMaskLater(float seconds);
    engine::Task NextLevelLater(float seconds);

    Vantor::Callback<> sliderListener_;
    // "Get Reward!" on the full gift bar follows a change of language.
    Vantor::Localization::ListenerId languageListener_ = 0;
};
