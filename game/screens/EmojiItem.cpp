/*
 * Runs a bubble's life on one reused scale tween and a countdown. Init restarts everything for a
 * new car, Update counts down and moves the bubble, and the end of the shrink deactivates the
 * object, which is how EmojiPage recognises a free bubble.
 */
#include "game/screens/EmojiItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenTween.h"

void EmojiItem::Awake() {
    FindParts();
}

// Each lookup is guarded, so repeated calls only fill in what is still missing and never add a
// second tween.
void EmojiItem::FindParts() {
    if (!emojiText) emojiText = GetGameObject()->GetComponentInChildren<engine::ui::Text>(true);
    if (!rectTransform) rectTransform = engine::ui::RectTransform::Of(GetGameObject());
    if (!scale_) scale_ = ScreenTween::Scale(GetGameObject(), engine::Vec3(1), GROW_SECONDS);
}

ScreenTween* EmojiItem::Grow() {
    // Clears the callback left by the last shrink, which would otherwise deactivate the bubble as
    // soon as it had grown.
    return scale_->SetTo(engine::Vec3(1))->SetDuration(GROW_SECONDS)->OnComplete(nullptr);
}

void EmojiItem::Init(engine::GameObject* car, int emojiIndex) {
    FindParts();
    target = car;
    lifeTime = countDown;
    shrinking_ = false;
    if (emojiText) emojiText->SetText("<sprite=" + std::to_string(emojiIndex) + ">");
    GetGameObject()->SetActive(true);
    GetTransform()->SetLocalScale(engine::Vec3(0));
    Grow()->Restart();
    // Placed at once, so the bubble does not show a frame where it last was.
    Follow();
}

void EmojiItem::Follow() {
    engine::GameObject* car = target.Get();
    const engine::Camera* camera = engine::Camera::Main();
    if (!car || !camera || !rectTransform) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(car->GetTransform()->Position());
    engine::ui::RectTransform* parent = rectTransform->ParentRectTransform();
    engine::Vec2 local{screen.x, screen.y};
    // If the conversion fails, the bubble keeps its last position; with no parent rectangle, the
    // raw screen point is used.
    if (parent && !parent->ScreenPointToLocalPoint({screen.x, screen.y}, local)) return;
    rectTransform->SetAnchoredPosition(local + offsetVector2);
}

void EmojiItem::Update() {
    if (shrinking_) return;
    lifeTime -= engine::Time::DeltaTime();
    if (lifeTime < 0) {
        // The bubble stays where it is while it shrinks.
        shrinking_ = true;
        FindParts();
        scale_->SetTo(engine::Vec3(0))
            ->SetDuration(SHRINK_SECONDS)
            ->OnComplete([this] { GetGameObject()->SetActive(false); })
            ->Restart();
        return;
    }
    Follow();
}
