/*
 * Works out the alpha, interactivity and pointer blocking at an object by climbing its parents and
 * folding in each active group. Awake and OnDestroy keep the group's slot in the RectTransform
 * current, so the climb reads a pointer there instead of searching components.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
template <typename Fn>
void ForEachGroup(const GameObject* o, Fn&& fn) {
    for (; o; o = o->Parent()) {
        // UI objects name their group; others are searched.
        const RectTransform* rt = RectTransform::Of(o);
        CanvasGroup* g = rt ? rt->UiParts().group : o->GetComponent<CanvasGroup>();
        if (!g || !g->IsActiveAndEnabled()) continue;
        fn(*g);
        // Tested after fn, so a group that cuts off its parents still counts itself.
        if (g->IgnoreParentGroups()) return;
    }
}
}  // namespace

void CanvasGroup::Awake() {
    if (RectTransform* rt = RectTransform::Of(GetGameObject())) rt->MutableUiParts().group = this;
}

void CanvasGroup::OnDestroy() {
    RectTransform* rt = RectTransform::Of(GetGameObject());
    // A slot that already names another group is left alone.
    if (rt && rt->UiParts().group == this) rt->MutableUiParts().group = nullptr;
}

float CanvasGroup::AlphaAt(const GameObject* object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    bool v = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { v = v && g.Interactable(); });
    return v;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
    bool v = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { v = v && g.BlocksRaycasts(); });
    return v;
}

}  // namespace engine::ui
