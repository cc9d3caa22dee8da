/*
 * Draws placeholder ads on a canvas of its own and turns their buttons into close and reward
 * actions. BuildTemplate creates the panels and stores references to them, Awake hides the panels
 * and wires the buttons, and the show and hide methods then switch panels on and off. The
 * full-screen close actions also bring the sound back, which the handler mutes when it shows such
 * an ad. A reward is passed on to AdsDummyHandler, which holds the callback; this class only
 * reports that the reward button was pressed.
 */
#include "kit/bridge/AdsDummyCanvas.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/bridge/AdsDummyHandler.h"
#include "kit/bridge/BridgeTemplates.h"
#include "kit/bridge/CanvasBuilder.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/Localization.h"
#include "kit/core/LocalizationText.h"

namespace Vantor {
namespace {

// Does nothing when the reference yields no object, so a template that lacks a panel can still be
// used.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

// Screen y grows downward while the canvas offset grows upward from the top-left anchor, hence the
// minus sign. With s = 2, the pixels (101, 51, 301, 101) give position (50, -25) and size (150,
// 50): -25.5 is cut to -25, not rounded down to -26. The factor must not be zero; ShowNativeAd
// replaces such a scale before calling.
AdsDummyCanvas::Placement AdsDummyCanvas::NativePlacement(std::int32_t x, std::int32_t y,
                                                          std::int32_t width, std::int32_t height,
                                                          float scaleFactor) {
    const float s = scaleFactor;
    // Casting to int truncates toward zero, as the placement wants.
    return {
        {static_cast<float>(static_cast<int>(x / s)), static_cast<float>(static_cast<int>(-y / s))},
        {static_cast<float>(static_cast<int>(width / s)),
         static_cast<float>(static_cast<int>(height / s))}};
}

AdsDummyCanvas* AdsDummyCanvas::Create() {
    // Must come before Instantiate, which looks the template up by name.
    BridgeTemplates::RegisterDefaults();
    engine::GameObject* object = engine::Instantiate(TEMPLATE);
    if (object == nullptr) return nullptr;
    return object->GetComponentInChildren<AdsDummyCanvas>(true);
}

// The root object is kept across scene loads, so one canvas can serve the whole run. The rect
// transforms are cached here from the object references, so those references have to be set before
// this runs; a missing one leaves its pointer null, and the methods that use it check for that.
void AdsDummyCanvas::Awake() {
    GetGameObject()->Root()->DontDestroyOnLoad();
    canvas = GetComponent<engine::ui::Canvas>();
    SetActive(bannerObject, false);
    SetActive(interstitialObject, false);
    SetActive(rewardedVideoObject, false);
    SetActive(nativeContainer, false);
    if (auto* b = bannerObject.Get()) bannerRectTransform = engine::ui::RectTransform::Of(b);
    if (auto* n = nativeObject.Get()) nativeRectTransform = engine::ui::RectTransform::Of(n);
    if (auto* b = closeInterstitial.Get()) b->onClick.AddListener([this] { CloseInterstitial(); });
    if (auto* b = closeRewardedVideo.Get())
        b->onClick.AddListener([this] { CloseRewardedVideo(); });
    if (auto* b = closeNativeAd.Get()) b->onClick.AddListener([this] { CloseNativeAd(); });
    if (auto* b = getVideoReward.Get()) b->onClick.AddListener([this] { GetVideoReward(); });
}

// Both cases anchor the strip to the full width of one screen edge and put the pivot on that same
// edge, so a change of height grows the banner inward and never off the screen. A zero anchored
// position then means flush with the edge.
void AdsDummyCanvas::ShowBanner(BannerPos pos) {
    if (auto* rect = bannerRectTransform) {
        switch (pos) {
            case BannerPos::Top:
                rect->SetPivot({0.5f, 1});
                rect->SetAnchors({0, 1}, {1, 1});
                rect->SetAnchoredPosition({0, 0});
                break;
            case BannerPos::Bottom:
                rect->SetPivot({0.5f, 0});
                rect->SetAnchors({0, 0}, {1, 0});
                rect->SetAnchoredPosition({0, 0});
                break;
        }
    }
    // Sized before it is switched on, so the banner does not appear with the height of an earlier
    // window size.
    FitBanner();
    SetActive(bannerObject, true);
}

// The share wins on canvases lower than 2000 units, since 2000 * 0.08 = 160. A height of 1080
// gives 86.4, while 2400 would give 192 and is held at 160.
float AdsDummyCanvas::BannerHeight(float canvasHeight) {
    return std::min(BANNER_HEIGHT, canvasHeight * BANNER_MAX_SHARE);
}

void AdsDummyCanvas::Update() {
    // Follows the window: a short or resized window keeps its banner to a strip.
    FitBanner();
}

void AdsDummyCanvas::FitBanner() {
    auto* rect = bannerRectTransform;
    const auto* self = engine::ui::RectTransform::Of(GetGameObject());
    if (rect == nullptr || self == nullptr) return;
    const float height = BannerHeight(self->GetRect().height);
    // Exact float comparison is enough here: the same input yields the same height that was stored
    // last time. It keeps the per-frame call from touching the layout and font when nothing
    // changed.
    if (rect->SizeDelta().y == height) return;
    // Width 0 is relative to the anchors, which already span the full width.
    rect->SetSizeDelta({0, height});
    // The caption shrinks with the strip: 160 units give a font size of 56, 80 units give 28.
    if (bannerLabel) bannerLabel->SetFontSize(height * LABEL_SHARE);
}

void AdsDummyCanvas::HideBanner() {
    SetActive(bannerObject, false);
}

void AdsDummyCanvas::ShowInterstitial() {
    SetActive(interstitialObject, true);
}

void AdsDummyCanvas::ShowRewardedVideo() {
    SetActive(rewardedVideoObject, true);
}

void AdsDummyCanvas::ShowNativeAd(std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height) {
    // A missing canvas or a scale that is not positive counts as 1, which keeps the division in
    // NativePlacement defined.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    if (auto* rect = nativeRectTransform) {
        const Placement p = NativePlacement(x, y, width, height, scale > 0 ? scale : 1.0f);
        rect->SetAnchoredPosition(p.anchoredPosition);
        rect->SetSizeDelta(p.size);
    }
    SetActive(nativeContainer, true);
}

void AdsDummyCanvas::HideNativeAd() {
    SetActive(nativeContainer, false);
}

void AdsDummyCanvas::CloseInterstitial() {
    // Sets full volume outright; the level from before the ad is not remembered.
    KitServices::SetGlobalVolume(1.0f);
    SetActive(interstitialObject, false);
}

// The handler is not told, so the reward callback does not run on this path.
void AdsDummyCanvas::CloseRewardedVideo() {
    SetActive(rewardedVideoObject, false);
    KitServices::SetGlobalVolume(1.0f);
}

void AdsDummyCanvas::CloseNativeAd() {
    SetActive(nativeContainer, false);
}

// The panel is hidden and the sound restored before the handler runs the reward. A reward that
// starts another video shows the panel and mutes again, and doing these steps afterwards would
// undo that.
void AdsDummyCanvas::GetVideoReward() {
    SetActive(rewardedVideoObject, false);
    KitServices::SetGlobalVolume(1.0f);
    if (auto* handler = AdsDummyHandler::Instance()) handler->OnRewardVideoWatched();
}

namespace {

// The stand-in's captions follow the game's language where the table has them (English as
// written otherwise).
void Localise(engine::ui::Text* text, const char* term) {
    // Only the success of the lookup matters; the text found is dropped, because the added
    // LocalizationText works from the term. Without a translation no component is added and the
    // English caption stays.
    std::string translation;
    if (text == nullptr || !Localization::TryGetTranslation(term, translation)) return;
    text->GetGameObject()->AddComponent<LocalizationText>()->SetTerm(term);
}

// A button carries its caption as a child text, which is found here and passed to the overload
// above.
void Localise(engine::ui::Button* button, const char* term) {
    if (button != nullptr)
        Localise(button->GetGameObject()->GetComponentInChildren<engine::ui::Text>(true), term);
}

}  // namespace

engine::GameObject* AdsDummyCanvas::BuildTemplate() {
    using engine::Color;
    engine::GameObject* root = CanvasBuilder::Canvas("AdsDummyCanvas", 900);
    auto* self = root->AddComponent<AdsDummyCanvas>();

    // Banner: a strip across the screen, 160 units high, never more than 8 % of the height.
    engine::GameObject* banner =
        CanvasBuilder::Panel("Banner", root, {0, 0}, {1, 0}, Color(0.2f, 0.45f, 0.85f, 0.95f));
    engine::ui::RectTransform::Of(banner)->SetPivot({0.5f, 0});
    // Starting height only; FitBanner replaces it when the canvas is too low for 160 units.
    engine::ui::RectTransform::Of(banner)->SetSizeDelta({0, BANNER_HEIGHT});
    self->bannerLabel = CanvasBuilder::Label(banner, "Test banner ad", BANNER_HEIGHT * LABEL_SHARE);
    Localise(self->bannerLabel, "AdTestBanner");
    self->bannerObject = banner;

    engine::GameObject* inter =
        CanvasBuilder::Panel("Interstitial", root, {0, 0}, {1, 1}, Color(0.1f, 0.1f, 0.12f, 0.96f));
    Localise(CanvasBuilder::Label(inter, "Test interstitial ad", 56), "AdTestInterstitial");
    self->closeInterstitial = CanvasBuilder::Button("Close", inter, {0, -400}, {360, 120}, "Close",
                                                    Color(0.8f, 0.3f, 0.3f));
    Localise(self->closeInterstitial.Get(), "AdTestClose");
    self->interstitialObject = inter;

    engine::GameObject* video = CanvasBuilder::Panel("RewardedVideo", root, {0, 0}, {1, 1},
                                                     Color(0.08f, 0.12f, 0.1f, 0.96f));
    Localise(CanvasBuilder::Label(video, "Test rewarded video", 56), "AdTestVideo");
    // The only button that leads to a payout; the one below it closes the same panel without one.
    self->getVideoReward = CanvasBuilder::Button("GetReward", video, {0, -300}, {420, 120},
                                                 "Watched: get reward", Color(0.25f, 0.7f, 0.35f));
    self->closeRewardedVideo = CanvasBuilder::Button("Close", video, {0, -460}, {420, 120},
                                                     "Close (no reward)", Color(0.8f, 0.3f, 0.3f));
    Localise(self->getVideoReward.Get(), "AdTestWatched");
    Localise(self->closeRewardedVideo.Get(), "AdTestNoReward");
    self->rewardedVideoObject = video;

    // The container spans the screen and is what gets switched on and off, while the inner panel
    // is the part that is moved and sized.
    engine::GameObject* container = CanvasBuilder::Panel("NativeContainer", root, {0, 0}, {1, 1});
    engine::GameObject* native =
        CanvasBuilder::Panel("Native", container, {0, 1}, {0, 1}, Color(0.95f, 0.8f, 0.3f, 0.95f));
    // With the anchor and the pivot both at the top left, the anchored position is the offset of
    // the panel's top-left corner from that of the container, as NativePlacement assumes.
    engine::ui::RectTransform::Of(native)->SetPivot({0, 1});
    Localise(CanvasBuilder::Label(native, "Test native ad", 36, Color(0.1f, 0.1f, 0.1f)),
             "AdTestNative");
    self->closeNativeAd =
        CanvasBuilder::Button("Close", native, {0, 0}, {80, 80}, "X", Color(0.3f, 0.3f, 0.3f));
    self->nativeContainer = container;
    self->nativeObject = native;
    return root;
}

}  // namespace Vantor
