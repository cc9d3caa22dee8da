/*
 * Derives one state from interactability, press and hover, and moves the target graphic's tint to
 * the matching colour. Pointer callbacks and setters change the flags and call UpdateState, which
 * sets the tint at once or starts a fade that Update advances. Press scaling runs beside this: the
 * resting scale is saved on press and restored on release, on disabling or when interaction is
 * lost.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

Graphic* Selectable::TargetGraphic() const {
    // Unless set, the graphic on the control's own object (it may be added after the control).
    if (!targetSet_ && !targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    return targetGraphic_.Get();
}

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    if (!v) ReleaseScale();
    if (IsActiveAndEnabled()) UpdateState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableAt(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    // A null graphic counts as set too, which turns off the automatic lookup in TargetGraphic.
    targetSet_ = true;
    if (IsActiveAndEnabled()) UpdateState(true);
}

void Selectable::OnEnable() {
    UpdateState(true);
}

void Selectable::OnDisable() {
    // Cleared here so that enabling the control again does not start out pressed or highlighted.
    pressed_ = false;
    hovered_ = false;
    ReleaseScale();
    state_ = State::Normal;
    if (Graphic* g = TargetGraphic(); g && transition_ == Transition::ColorTint) {
        g->SetTint(Color::White());
    }
    fadeLength_ = 0;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    pressed_ = true;
    // Without the scaled_ test, a second press before release would save the shrunken scale as the
    // resting one: at 0.9 it would go on to 0.81.
    if (pressedScale_ != 1 && !scaled_) {
        restScale_ = GetTransform()->LocalScale();
        GetTransform()->SetLocalScale(restScale_ * pressedScale_);
        scaled_ = true;
    }
    UpdateState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ReleaseScale();
    if (IsActiveAndEnabled()) UpdateState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    if (IsActiveAndEnabled()) UpdateState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    if (IsActiveAndEnabled()) UpdateState(false);
}

void Selectable::ReleaseScale() {
    if (!scaled_) return;
    scaled_ = false;
    if (GetGameObject()) GetTransform()->SetLocalScale(restScale_);
}

void Selectable::UpdateState(bool instant) {
    // Disabled outranks pressed, and pressed outranks hover.
    const State next = !IsInteractable() ? State::Disabled
                       : pressed_        ? State::Pressed
                       : hovered_        ? State::Highlighted
                                         : State::Normal;
    const bool changed = next != state_;
    state_ = next;
    Graphic* g = TargetGraphic();
    if (!g || transition_ != Transition::ColorTint) return;
    const Color base = next == State::Disabled      ? colors_.disabledColor
                       : next == State::Pressed     ? colors_.pressedColor
                       : next == State::Highlighted ? colors_.highlightedColor
                                                    : colors_.normalColor;
    const Color target = base * colors_.colorMultiplier;
    if (instant || colors_.fadeDuration <= 0) {
        g->SetTint(target);
        fadeLength_ = 0;
    } else if (changed || fadeTo_ != target) {
        // Starts from the tint now shown, so a fade interrupted half way continues without a jump.
        fadeFrom_ = g->Tint();
        fadeTo_ = target;
        fadeTime_ = 0;
        fadeLength_ = colors_.fadeDuration;
    }
}

void Selectable::Update() {
    // Groups above may change interactability at any time.
    const bool interactable = IsInteractable();
    // True when the stored state disagrees with the flag: disabled though interaction is allowed,
    // or the reverse.
    if ((state_ == State::Disabled) == interactable) {
        if (!interactable) {
            pressed_ = false;
            ReleaseScale();
        }
        UpdateState(false);
    }
    if (fadeLength_ > 0) {
        fadeTime_ += Time::UnscaledDeltaTime();
        // Capped so that a long frame lands exactly on the target: 0.25 s into a 0.1 s fade gives
        // 1, not 2.5.
        const float t = std::min(1.0f, fadeTime_ / fadeLength_);
        if (Graphic* g = TargetGraphic()) g->SetTint(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
        if (t >= 1) fadeLength_ = 0;
    }
}

}  // namespace engine::ui
