/*
 * Moves a coin in two legs with one move tween: Fly starts a random burst, whose completion starts
 * the flight to the counter, whose completion calls Arrive. Awake must run before Fly, which uses
 * both tweens unchecked.
 */
#include "game/screens/FlyCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/FlyCoinPage.h"
#include "game/screens/ScreenTween.h"
#include "kit/pages/UIManager.h"

void FlyCoin::Awake() {
    rectTransform = engine::ui::RectTransform::Of(GetGameObject());
    // Coins fly on real time: a paused game still pays.
    scale_ = ScreenTween::Scale(GetGameObject(), engine::Vec3(1), outTimer)->SetUnscaled(true);
    move_ = ScreenTween::Move(GetGameObject(), {0, 0}, outTimer)->SetUnscaled(true);
}

void FlyCoin::Fly(const engine::Vec2& source, const engine::Vec2& target) {
    // Shared by all coins, so each launch rearms the signal for the next first arrival.
    hasComplete = false;
    target_ = target;
    GetGameObject()->SetActive(true);
    if (rectTransform) rectTransform->SetAnchoredPosition(source);
    GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    if (rectTransform) screenPosition = rectTransform->ScreenPosition();
    const float scale = Vantor::UIManager::GetUIScaleFactor();
    // Stores the inverse scale: 2 gives 0.5, and a zero or negative scale falls back to 1.
    uiScaleFactor = scale > 0 ? 1.0f / scale : 1.0f;

    const engine::Vec2 r = engine::Random::InsideUnitCircle();
    scale_->SetTo({1, 1, 1})->SetDuration(outTimer)->Restart();
    // Relative, so the random offset of at most outRadius starts from the source point.
    move_->SetRelative(true)
        ->SetTo({r.x * outRadius, r.y * outRadius, 0})
        ->SetDuration(outTimer)
        ->SetEase(outEase)
        ->OnComplete([this] { FlyToCounter(); })
        ->Restart();
}

bool FlyCoin::InFlight() const {
    return move_ && move_->IsPlaying();
}

void FlyCoin::FlyToCounter() {
    // Back to absolute, since target_ is a point and not an offset.
    move_->SetRelative(false)
        ->SetTo({target_.x, target_.y, 0})
        ->SetDuration(flyTimer)
        ->SetEase(flyEase)
        ->OnComplete([this] { Arrive(); })
        ->Restart();
}

void FlyCoin::Arrive() {
    // Later coins skip the page call, which would restart the counter roll, and only deactivate.
    if (!hasComplete) {
        hasComplete = true;
        engine::GameObject* parent = GetGameObject()->Parent();
        if (auto* page = parent ? parent->GetComponent<FlyCoinPage>() : nullptr) page->OnFlyEnd();
    }
    GetGameObject()->SetActive(false);
}
