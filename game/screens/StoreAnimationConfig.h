// StoreAnimationConfig: the staged open and close animations of the store screen (data asset
// "StoreAnimationConfig"): per target a list of stages, each waiting `delay`, then easing from
// its minimum to its maximum over `duration`. backDuration is the longest closing list, after
// which the store's canvas goes off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "kit/tween/Ease.h"

struct AnimationStage {
    float delay = 0;
    float duration = 0;
    Vantor::Ease::Type ease = Vantor::Ease::Type::Linear;
};
struct AnimationStageScale : AnimationStage {
    engine::Vec3 minValue{1}, maxValue{1};
};
struct AnimationStageColor : AnimationStage {
    engine::Color minValue = engine::Color::White(), maxValue = engine::Color::White();
};
struct AnimationStageFade : AnimationStage {
    float minValue = 1, maxValue = 1;
};
struct AnimationStageAnchoredPosition : AnimationStage {
    engine::Vec2 minValue{0}, maxValue{0};
};

class StoreAnimationConfig {
public:
    static constexpr const char* ASSET = "StoreAnimationConfig";

    std::vector<AnimationStageScale> circleScale, circleScaleBack;
    std::vector<AnimationStageColor> circleColor, circleColorBack;
    std::vector<AnimationStageAnchoredPosition> panelPosition, panelPositionBack;
    std::vector<AnimationStageFade> panelFade, panelFadeBack;
    std::vector<AnimationStageAnchoredPosition> previewPosition, previewPositionBack;
    std::vector<AnimationStageFade> previewFade, previewFadeBack;
    float backDuration = 0;

    // Sum of delay + duration over the stages.
    template <typename Stage>
    static float GetListDuration(const std::vector<Stage>& stages) {
        float total = 0;
        for (const auto& s : stages) total += s.delay + s.duration;
        return total;
    }
    // backDuration = the longest of the six closing lists.
    void UpdateBackDuration();

    // The asset from the content folder; nullptr (logged) when missing or bad.
    static std::shared_ptr<StoreAnimationConfig> Load(const std::string& path = ASSET);
};
