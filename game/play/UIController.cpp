/*
 * Fades the screen in from black when the scene starts and offers static calls that reach the
 * heads-up display through the shared instance pointer. Start sets that pointer and OnDestroy
 * clears it, so the button visibility calls do nothing while no controller is alive. A
 * rewarded-video request that cannot be served ends in a floating message, which builds its own
 * pill and label, animates them and destroys them.
 */
#include "game/play/UIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Tween.h"
#include "game/core/TweenUIExtensions.h"
#include "game/play/GameUIController.h"
#include "kit/bridge/AdsManager.h"
#include "kit/tween/TweenExtensions.h"

void UIController::Start() {
    instance = this;
    if (blackFadeCanvas) blackFadeCanvas->SetEnabled(true);
    if (blackFadePanel) {
        engine::Color black(0, 0, 0, 1);
        // Set to full black first, so the fade starts from alpha 1 whatever colour the panel was
        // given.
        blackFadePanel->SetColor(black);
        // The canvas may be destroyed in the half second before the fade ends, so the callback
        // holds a Ref and tests it.
        engine::Ref<engine::ui::Canvas> canvas(blackFadeCanvas);
        Brenvale::FadeTo(blackFadePanel, 0.0f, FADE_SECONDS)->OnComplete([canvas] {
            if (canvas) canvas->SetEnabled(false);
        });
    }
}

void UIController::OnDestroy() {
    // A newer controller may already have taken the pointer; only the one it still names may clear
    // it.
    if (instance == this) instance = nullptr;
}

float UIController::SafeAreaTopOffset() {
    // Negative means not computed yet. A screen 2400 high with a safe area 2280 high gives 120,
    // kept until ResetSafeArea.
    if (safeAreaTopOffset < 0.0f) {
        safeAreaTopOffset =
            static_cast<float>(engine::Screen::Height()) - engine::Screen::SafeArea().height;
    }
    return safeAreaTopOffset;
}

void UIController::SetReplayButtonVisibility(bool visible) {
    if (instance && instance->gameUI) instance->gameUI->SetReplayButtonVisibility(visible);
}

void UIController::SetSkipButtonVisibility(bool visible) {
    if (instance && instance->gameUI) instance->gameUI->SetSkipButtonVisibility(visible);
}

void UIController::ShowRewardedVideo(std::string_view sceneId, std::function<void(bool)> done) {
    if (Vantor::AdsManager::Handler() == nullptr || !Vantor::AdsManager::IsRewardVideoReady()) {
        if (done) done(false);
        ShowFloatingMessage(std::string(NO_VIDEO_MESSAGE));
        return;
    }
    // The callback takes its own copy of done, so it stays usable after this call has returned.
    Vantor::AdsManager::ShowRewardVideo(sceneId, sceneId, [done] {
        if (done) done(true);
    });
}

namespace {

// The game screen the message floats over: the heads-up canvas when there is one, else a canvas
// of its own above the pages (the shipped game's heads-up display is a page), made once a scene.
engine::ui::RectTransform* FloatingMessageParent(GameUIController* gameUI) {
    if (gameUI != nullptr) return engine::ui::RectTransform::Of(gameUI->GetGameObject());
    static engine::Ref<engine::GameObject> overlay;
    if (!overlay) {
        engine::GameObject* o =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("FloatingMessageCanvas");
        o->AddComponent<engine::ui::Canvas>()->SetSortingOrder(FLOATING_MESSAGE_SORTING_ORDER);
        auto* scaler = o->AddComponent<engine::ui::CanvasScaler>();
        scaler->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
        scaler->SetLandscapeReferenceResolution({1080.0f, 1400.0f});  // as the pages
        // As the heads-up canvases: wider screens than the reference match its height.
        const bool wide = engine::Screen::Height() > 0 &&
                          engine::Screen::Width() * 1920 > engine::Screen::Height() * 1080;
        // The ratios are compared by cross-multiplying whole numbers: 1200x1600 gives 2304000
        // against 1728000, so it counts as wide.
        scaler->SetMatchWidthOrHeight(wide ? 1.0f : 0.0f);
        overlay = engine::Ref<engine::GameObject>(o);
    }
    return engine::ui::RectTransform::Of(overlay.Get());
}

}  // namespace

void UIController::ShowFloatingMessage(const std::string& text) {
    // Recorded before the parent is looked up, so the text is kept even when there is nowhere to
    // show it.
    lastFloatingMessage = text;
    engine::Log::Info("Floating message: {}", text);
    engine::ui::RectTransform* parent =
        FloatingMessageParent(instance != nullptr ? instance->gameUI : nullptr);
    if (parent == nullptr) return;
    // A dark pill under white text reads over the grey road and the bright cars alike.
    auto* object = engine::GameObject::CreateWith<engine::ui::RectTransform>(
        "FloatingMessage", parent->GetGameObject());
    auto* rect = engine::ui::RectTransform::Of(object);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({860.0f, 120.0f});
    auto* pill = object->AddComponent<engine::ui::Image>();
    pill->SetColor(engine::Color(0.08f, 0.10f, 0.16f, 0.78f));
    pill->SetCornerRadius(60.0f);
    pill->SetRaycastTarget(false);
    auto* labelObject =
        engine::GameObject::CreateWith<engine::ui::RectTransform>("Text", object);
    auto* labelRect = engine::ui::RectTransform::Of(labelObject);
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors span the whole pill, so -40 makes the label 820 wide inside the pill's 860.
    labelRect->SetSizeDelta({-40.0f, 0.0f});
    auto* label = labelObject->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(46.0f);
    label->SetBold(true);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetColor(engine::Color(1, 1, 1, 1));
    // Rises a little and fades away.
    engine::Ref<engine::GameObject> alive(object);
    Brenvale::AnchoredPositionTo(rect, {0.0f, 160.0f}, 1.6f);
    Brenvale::FadeTo(pill, 0.0f, 1.6f);
    // The three tweens last equally long; only this one cleans up, destroying the pill's object
    // and the label below it. The Ref covers the case where the scene removed the object first.
    Brenvale::FadeTo(label, 0.0f, 1.6f)->OnComplete([alive] {
        if (alive) engine::Destroy(alive.Get());
    });
}
