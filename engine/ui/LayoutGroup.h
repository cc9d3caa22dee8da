// LayoutGroup: base of the layout groups that place their active children inside their
// own rectangle (padding, child alignment). Laid-out children are anchored to the top-left
// corner. The UI system lays out every enabled group each frame before drawing and before
// pointer hits, parents before children; Apply() lays one group out at once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // Lays out the children now.
    void Apply();
    // Every enabled group, parents first.
    static void ApplyAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void SetLayout() = 0;

    // Active children with a RectTransform that take part in layout, in sibling order.
    const std::vector<RectTransform*>& Children() const { return children_; }
    RectTransform* Self() const;
    float AlignmentOnAxis(int axis) const;
    // Where content of this size (padding excluded) starts along an axis.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child at pos from the top-left along one axis; size < 0 keeps its size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    void CollectChildren();
    std::vector<RectTransform*> children_;
};

}  // namespace engine::ui
