/*
 * Registers itself in the UI parts of its object's RectTransform on waking, and computes the clip
 * rectangle from that transform on each call.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Mask::Awake() {
    if (RectTransform* rt = RectTransform::Of(GetGameObject())) rt->MutableUiParts().mask = this;
}

void Mask::OnDestroy() {
    RectTransform* rt = RectTransform::Of(GetGameObject());
    // Clears the slot only while it still points here, so another mask registered since keeps it.
    if (rt && rt->UiParts().mask == this) rt->MutableUiParts().mask = nullptr;
}

ScreenRect Mask::ClipRect() const {
    const RectTransform* rt = RectTransform::Of(GetGameObject());
    if (!rt) return {};
    const Rect r = rt->WorldRect();
    return {r.x, r.y, r.width, r.height};
}

}  // namespace engine::ui
