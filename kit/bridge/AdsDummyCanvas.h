// AdsDummyCanvas: the on-screen test ads of the host-less ad handler ("UI/AdsDummyCanvas"):
// a banner at the top or bottom, a full-screen interstitial, a rewarded video that pays only
// from its reward button, and a native ad placed from screen pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "kit/bridge/BannerPos.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Vantor {

class AdsDummyCanvas : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "UI/AdsDummyCanvas";

    // Where a native ad of screen pixels (x, y, width, height) sits on a canvas of scale
    // factor s: anchored position (x / s, -y / s), size (width / s, height / s), each
    // truncated toward zero.
    struct Placement {
        engine::Vec2 anchoredPosition;
        engine::Vec2 size;
    };
    static Placement NativePlacement(std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height, float scaleFactor);

    // A new test canvas from its template; nullptr when the template cannot be built.
    static AdsDummyCanvas* Create();
    // Builds the default look of the template.
    static engine::GameObject* BuildTemplate();

    // The banner's height on a canvas of this height: 160 units, at most 8 % of the canvas.
    static constexpr float BANNER_HEIGHT = 160.0f;
    static constexpr float BANNER_MAX_SHARE = 0.08f;
    static constexpr float LABEL_SHARE = 0.35f;  // caption size per banner height
    static float BannerHeight(float canvasHeight);
    void ShowBanner(BannerPos pos);
    void HideBanner();
    void ShowInterstitial();
    void ShowRewardedVideo();
    void ShowNativeAd(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void HideNativeAd();

    // Button actions.
    void CloseInterstitial();
    void CloseRewardedVideo();  // no reward
    void CloseNativeAd();
    void GetVideoReward();  // pays the pending reward

    // Editor-set references (the template sets them).
    engine::Ref<engine::GameObject> bannerObject;
    engine::Ref<engine::GameObject> interstitialObject;
    engine::Ref<engine::GameObject> rewardedVideoObject;
    engine::Ref<engine::GameObject> nativeContainer;
    engine::Ref<engine::GameObject> nativeObject;
    engine::Ref<engine::ui::Button> closeInterstitial;
    engine::Ref<engine::ui::Button> closeRewardedVideo;
    engine::Ref<engine::ui::Button> closeNativeAd;
    engine::Ref<engine::ui::Button> getVideoReward;

    engine::ui::RectTransform* BannerRect() const { return bannerRectTransform; }
    engine::ui::RectTransform* NativeRect() const { return nativeRectTransform; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::ui::RectTransform* bannerRectTransform = nullptr;
    engine::ui::Text* bannerLabel = nullptr;
    void FitBanner();
    engine::ui::RectTransform* nativeRectTransform = nullptr;
    engine::Ref<engine::ui::Canvas> canvas;
};

}  // namespace Vantor
