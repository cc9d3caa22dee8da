// CanvasTraversal: the one walk over the visible UI that drawing and pointer hits share:
// fits root canvases to the screen, lays out layout groups, then lists every visible graphic
// back to front (canvas order, then hierarchy order: later siblings on top) with its group
// alpha, mask clip and whether pointer hits reach it. Reuses its storage: no allocation in
// steady frames.
#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class RectTransform;

struct UIElement {
    Graphic* graphic = nullptr;
    DrawContext context;
    bool reachable = true;  // every canvas group above blocks raycasts
};

class CanvasTraversal {
public:
    const std::vector<UIElement>& Collect();
    // Only the first half of Collect: root canvases fitted to the screen, layout groups laid out.
    static void Layout();
    const std::vector<UIElement>& Elements() const { return elements_; }
    // Room for this many elements before the list grows.
    void Reserve(std::size_t elements) { elements_.reserve(elements); }

    // The topmost element a pointer at this screen point hits (nullptr: none).
    const UIElement* Raycast(Vec2 screenPoint) const;

private:
    struct Batch {
        Canvas* canvas;
        int layer;
        int order;
    };
    struct WalkState {
        float alpha;
        bool reachable;
        bool clipped;
        ScreenRect clip;
    };
    // The state comes by reference: passed by value its bools and floats were stored piecemeal
    // and read back whole, a stalled load on every node of the walk.
    void Walk(RectTransform* rect, const Canvas* batchCanvas, const WalkState& above, int order);

    std::vector<Batch> batches_;
    std::vector<UIElement> elements_;
};

}  // namespace engine::ui
