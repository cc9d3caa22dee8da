/*
 * Keeps a list of enabled canvases, works out how nested canvases relate, and fits a root canvas
 * to the screen. Linked walks the parents and caches the nearest canvas above, the root, the
 * scaler and the rectangle; most of the other queries read that cache. Enabling a canvas registers
 * it and then calls Refresh, which sizes, places and scales the rectangle if the canvas is a root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"

namespace engine::ui {
namespace {
Vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

// This is the live list in order of enabling, not of sorting. Enabling or disabling a canvas while
// looping over it changes the list and can invalidate iterators.
const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    return Registry();
}

void Canvas::Awake() {
    if (RectTransform* rt = GetRectTransform()) rt->MutableUiParts().canvas = this;
}

void Canvas::OnDestroy() {
    // Cleared only if it still points here, so that another canvas's entry is left in place.
    if (RectTransform* rt = GetRectTransform(); rt && rt->UiParts().canvas == this) {
        rt->MutableUiParts().canvas = nullptr;
    }
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    UNPARK_ASSERT(GetRectTransform(),
                  "Canvas on '{}', an object without a RectTransform; create the object with "
                  "GameObject::CreateWith<RectTransform>",
                  Name());
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

RenderMode Canvas::GetRenderMode() const {
    const Canvas* root = RootCanvas();
    // A nested canvas keeps its own mode, but the root's counts for as long as it is nested.
    return root == this ? renderMode_ : root->renderMode_;
}

void Canvas::SetSortingLayerId(int id) {
    sortingLayerId_ = id;
    sortingLayerName_ = std::string(SortingLayer::IdToName(id));
}

void Canvas::SetSortingLayerName(std::string name) {
    // The id is looked up before the name is moved from.
    sortingLayerId_ = SortingLayer::NameToId(name);
    sortingLayerName_ = std::move(name);
}

namespace {
// Starts at the parent and passes over disabled canvases, so the result may lie beyond one.
Canvas* EnabledCanvasAbove(const GameObject* o) {
    for (o = o ? o->Parent() : nullptr; o; o = o->Parent()) {
        auto* c = o->GetComponent<Canvas>();
        if (c && c->Enabled()) return c;
    }
    return nullptr;
}
}  // namespace

const Canvas::Links& Canvas::Linked() const {
    const std::uint64_t structure = Scene::StructureVersion();
    const std::uint64_t enabled = Component::EnabledVersion();
    // Both counters must match: a link can go stale through a change of structure or through a
    // canvas being switched on or off.
    if (links_.structure == structure && links_.enabled == enabled) return links_;
    Links l;
    l.structure = structure;
    l.enabled = enabled;
    const GameObject* o = GetGameObject();
    l.above = EnabledCanvasAbove(o);
    // Climbs from one enabled canvas to the next until none is above; a canvas without one is its
    // own root.
    l.root = const_cast<Canvas*>(this);
    while (Canvas* above = EnabledCanvasAbove(l.root->GetGameObject())) l.root = above;
    l.scaler = GetComponent<CanvasScaler>();
    l.rect = RectTransform::Of(o);
    // Unlike the climb above, this looks for disabled canvases and stops at the first. IsVisible
    // needs it, since a canvas below a disabled one can count as a root and must still be hidden.
    for (o = o ? o->Parent() : nullptr; o && l.noneDisabledAbove; o = o->Parent()) {
        auto* c = o->GetComponent<Canvas>();
        l.noneDisabledAbove = !(c && !c->Enabled());
    }
    links_ = l;
    return links_;
}

RectTransform* Canvas::GetRectTransform() const {
    return Linked().rect;
}

bool Canvas::IsRootCanvas() const {
    return Linked().above == nullptr;
}

Canvas* Canvas::RootCanvas() const {
    return Linked().root;
}

// The nearest canvas that overrides sorting, beginning with this one, or the root if none does.
const Canvas* Canvas::SortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        const Canvas* above = c->Linked().above;
        if (!above) break;
        c = above;
    }
    return c;
}

bool Canvas::IsVisible() const {
    return IsActiveAndEnabled() && Linked().noneDisabledAbove;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    // The root is its own root, so this recursion goes one level deep.
    if (root != this) return root->ScaleFactor();
    const CanvasScaler* scaler = Linked().scaler;
    if (scaler && scaler->Enabled()) return scaler->ComputeScaleFactor(ScreenSize());
    return scaleFactor_;
}

void Canvas::Refresh() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !IsRootCanvas()) return;
    const Vec2 screen = ScreenSize();
    float scale = ScaleFactor();
    // Written as a negation so that NaN is caught too, as well as zero and negative scales, before
    // the division.
    if (!(scale > 0)) scale = 1;
    // A 1920 x 1080 screen at scale 1.5 gives a rectangle of 1280 x 720 units, which the scale set
    // below brings back to screen size.
    rt->Drive({0, 0}, {0, 0}, {0.5f, 0.5f}, screen / scale);
    // World units are screen pixels whatever the canvas hangs under.
    const Vec3 centre(screen * 0.5f, 0.0f);
    if (rt->Parent()) {
        if (rt->Position() != centre) rt->SetPosition(centre);
        if (rt->Rotation() != Quat(1, 0, 0, 0)) rt->SetRotation(Quat(1, 0, 0, 0));
        const Vec3 above = rt->Parent()->LossyScale();
        // Divides out the parent's scale so the world scale comes to the wanted value: scale 2
        // under a parent of 4 needs 0.5 locally. A zero parent axis skips the division.
        const Vec3 local(above.x != 0 ? scale / above.x : scale,
                         above.y != 0 ? scale / above.y : scale, above.z != 0 ? 1 / above.z : 1);
        if (rt->LocalScale() != local) rt->SetLocalScale(local);
    } else {
        // Without a parent, local and world values are the same, so they are set directly. As
        // above, a setter runs only when its value differs.
        if (rt->LocalRotation() != Quat(1, 0, 0, 0)) rt->SetLocalRotation(Quat(1, 0, 0, 0));
        if (rt->LocalScale() != Vec3(scale, scale, 1)) rt->SetLocalScale({scale, scale, 1});
        if (rt->LocalPosition() != centre) rt->SetLocalPosition(centre);
    }
}

}  // namespace engine::ui
