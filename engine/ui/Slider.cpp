/*
 * Holds a value within a range, shows it by moving the anchors of a fill and a handle, and sets it
 * from the pointer. Value and range changes meet in Set, which clamps, updates the visuals and
 * then notifies listeners if the value changed. A pointer position becomes a fraction from 0 to 1
 * along the slide area and takes the same route.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
    v = std::clamp(v, min_, max_);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    const bool changed = next != value_;
    value_ = next;
    // Runs even when the value is unchanged, because a new range can move its normalized position.
    // Listeners are called after it, so they find the slider already updated.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    // An empty range reads as 0 instead of dividing by zero.
    return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(min_ + (max_ - min_) * v);
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    // Keeps min_ <= max_, which std::clamp requires: a range of 5 to 2 becomes 5 to 5.
    max_ = std::max(min, max);
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
    fillRect_ = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    handleRect_ = rt;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    if (RectTransform* fill = fillRect_.Get()) {
        Vec2 lo(0, 0), hi(1, 1);
        if (reversed) {
            // At n = 0.3 a reversed fill spans 0.7 to 1, a normal one 0 to 0.3.
            lo[axis] = 1 - n;
        } else {
            hi[axis] = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vec2 lo(0, 0), hi(1, 1);
        // Equal anchors leave no span on this axis, so the handle's length comes from its size
        // delta while it stretches across the other axis.
        lo[axis] = hi[axis] = reversed ? 1 - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The area the fill (or handle) moves in: its parent's rectangle, else the slider's own.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect_.Get()) area = dynamic_cast<RectTransform*>(h->Parent());
    if (!area) {
        if (RectTransform* f = fillRect_.Get()) area = dynamic_cast<RectTransform*>(f->Parent());
    }
    if (!area) area = RectTransform::Of(GetGameObject());
    Vec2 local;
    if (!area || !area->ScreenPointToLocalPoint(screen, local)) return;
    const Rect r = area->GetRect();
    const bool vertical =
        direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    // local is measured from the pivot, so the rectangle's near edge is subtracted: x = 0 in a
    // rectangle from -50, 200 wide, gives 50 / 200 = 0.25, or 0.75 when reversed.
    float n = std::clamp(((vertical ? local.y - r.y : local.x - r.x)) / size, 0.0f, 1.0f);
    if (reversed) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base call does not report whether it accepted the press, so its conditions are tested
    // again before the value jumps to the pointer.
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine::ui
