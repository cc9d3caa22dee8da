#include "game/play/UIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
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
        blackFadePanel->SetColor(black);
        engine::Ref<engine::ui::Canvas> canvas(blackFadeCanvas);
        Brenvale::FadeTo(blackFadePanel, 0.0f, FADE_SECONDS)->OnComplete([canvas] {
            if (canvas) canvas->SetEnabled(false);
        });
    }
}

void UIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

float UIController::SafeAreaTopOffset() {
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
    Vantor::AdsManager::ShowRewardVideo(sceneId, sceneId, [done] {
        if (done) done(true);
    });
}

void UIController::ShowFloatingMessage(const std::string& text) {
    lastFloatingMessage = text;
    engine::Log::Info("Floating message: {}", text);
    if (instance == nullptr || instance->gameUI == nullptr) return;
    engine::ui::RectTransform* parent =
        engine::ui::RectTransform::Of(instance->gameUI->GetGameObject());
    if (parent == nullptr) return;
    auto* object = engine::GameObject::CreateWith<engine::ui::RectTransform>(
        "FloatingMessage", parent->GetGameObject());
    auto* rect = engine::ui::RectTransform::Of(object);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({900.0f, 120.0f});
    auto* label = object->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(48.0f);
    label->SetColor(engine::Color(1, 1, 1, 1));
    // Rises a little and fades away.
    engine::Ref<engine::GameObject> alive(object);
    Brenvale::AnchoredPositionTo(rect, {0.0f, 160.0f}, 1.5f);
    Brenvale::FadeTo(label, 0.0f, 1.5f)->OnComplete([alive] {
        if (alive) engine::Destroy(alive.Get());
    });
}
