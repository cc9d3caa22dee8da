/*
 * Builds the list of visible graphics that drawing and pointer hits share. Collect runs Layout
 * first, because the walk reads the rectangles it settles, then sorts the canvases that own a
 * batch and lets Walk descend from each, handing alpha, reachability and clip down while appending
 * to elements_. Raycast searches that list without laying out anything, so its answer is only as
 * fresh as the last Collect.
 */
#include "engine/ui/CanvasTraversal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"

namespace engine::ui {
namespace {

int Depth(const GameObject* o) {
    int d = 0;
    for (; o; o = o->Parent()) ++d;
    return d;
}

int RootIndex(const GameObject* root) {
    const Scene& scene = root->GetScene();
    for (int i = 0; i < scene.RootCount(); ++i) {
        if (scene.Root(i) == root) return i;
    }
    return -1;
}

// True when a comes before b in a depth-first walk of the scene.
bool HierarchyBefore(const GameObject* a, const GameObject* b) {
    // std::sort needs a strict ordering, so an object must not come before itself.
    if (a == b) return false;
    const int da = Depth(a), db = Depth(b);
    const GameObject* x = a;
    const GameObject* y = b;
    // Lifts the deeper object to the other's depth; if both then meet at one object, one contains
    // the other.
    for (int d = da; d > db; --d) x = x->Parent();
    for (int d = db; d > da; --d) y = y->Parent();
    if (x == y) return da < db;  // an ancestor comes first
    // Climbs until x and y are siblings. For objects under different scene roots both parents
    // become null, which ends the loop and leaves the root order to decide.
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    if (x->Parent()) return x->SiblingIndex() < y->SiblingIndex();
    return RootIndex(x) < RootIndex(y);
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width),
                y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet get size 0, not a negative one: spans 0..10 and 20..30 give x0 =
    // 20, x1 = 10, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void CanvasTraversal::Layout() {
    const auto& canvases = Canvas::ActiveCanvases();
    for (size_t i = 0; i < canvases.size(); ++i) {
        if (canvases[i]->IsRootCanvas()) canvases[i]->Refresh();
    }
    LayoutGroup::ApplyAll();
}

const std::vector<UIElement>& CanvasTraversal::Collect() {
    Layout();
    const auto& canvases = Canvas::ActiveCanvases();

    batches_.clear();
    for (Canvas* c : canvases) {
        if (!c->IsVisible() || !c->GetRectTransform()) continue;
        // A nested canvas without its own sorting gets no batch; the walk of the canvas above
        // reaches its graphics.
        if (!c->IsRootCanvas() && !c->OverrideSorting()) continue;
        batches_.push_back({c, SortingLayer::Value(c->SortingLayerId()), c->SortingOrder()});
    }
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return HierarchyBefore(a.canvas->GetGameObject(), b.canvas->GetGameObject());
    });

    // Pointers returned by an earlier Raycast point into this list and must not be used after
    // this.
    elements_.clear();
    for (const Batch& b : batches_) {
        // The walk starts at the canvas, so groups above it are folded in here. Starting from the
        // parent keeps the canvas's own group, which Walk applies, from counting twice. The clip
        // starts unset, so masks above a canvas with its own sorting do not cut it.
        const GameObject* above = b.canvas->GetGameObject()->Parent();
        WalkState state{
            CanvasGroup::AlphaAt(above), CanvasGroup::BlocksRaycastsAt(above), false, {}};
        Walk(b.canvas->GetRectTransform(), b.canvas, state, b.order);
    }
    return elements_;
}

void CanvasTraversal::Walk(RectTransform* rt, const Canvas* batchCanvas, const WalkState& above,
                           int order) {
    GameObject* o = rt->GetGameObject();
    if (!o->ActiveInHierarchy()) return;
    WalkState state = above;
    rt->SyncSelf();  // parents were synced on the way down
    const RectTransform::Parts& parts = rt->UiParts();
    // A disabled nested canvas hides its subtree; one with its own sorting draws in its batch.
    if (parts.canvas && parts.canvas != batchCanvas &&
        (!parts.canvas->Enabled() || parts.canvas->OverrideSorting())) {
        return;
    }
    // An inherited alpha of 0.5 and a group alpha of 0.8 give 0.4, or 0.8 when the group ignores
    // its parents.
    if (const CanvasGroup* group = parts.group; group && group->Enabled()) {
        if (group->IgnoreParentGroups()) {
            state.alpha = group->Alpha();
            state.reachable = group->BlocksRaycasts();
        } else {
            state.alpha *= group->Alpha();
            state.reachable = state.reachable && group->BlocksRaycasts();
        }
    }
    if (Graphic* g = parts.graphic; g && g->Enabled()) {
        elements_.push_back(
            {g, {rt, state.alpha, state.clipped, state.clip, order}, state.reachable});
    }
    // Comes after the graphic is added, so a mask clips its children but not the graphic on its
    // own object.
    if (const Mask* mask = parts.mask; mask && mask->Enabled()) {
        const ScreenRect r = mask->ClipRect();
        state.clip = state.clipped ? Intersect(state.clip, r) : r;
        state.clipped = true;
    }
    for (int i = 0; i < o->ChildCount(); ++i) {
        // UI under a plain transform is not laid out, so it is not drawn either.
        if (RectTransform* child = RectTransform::Of(o->Child(i)))
            Walk(child, batchCanvas, state, order);
    }
}

const UIElement* CanvasTraversal::Raycast(Vec2 p) const {
    // The list is back to front, so the search runs from the end to meet the topmost first.
    // Testing i before decrementing it lets the unsigned index reach 0 and handles an empty list.
    for (size_t i = elements_.size(); i-- > 0;) {
        const UIElement& e = elements_[i];
        if (!e.reachable || !e.graphic->RaycastTarget()) continue;
        if (e.context.clipped && !e.context.clip.Contains(p)) continue;
        if (e.graphic->HitTest(p)) return &e;
    }
    return nullptr;
}

}  // namespace engine::ui
