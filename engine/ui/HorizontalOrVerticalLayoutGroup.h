// HorizontalOrVerticalLayoutGroup: children in a row or a column with spacing; the group
// may control the children's sizes and force them to share the spare space.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v) { forceExpand_[0] = v; }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v) { forceExpand_[1] = v; }
    bool ChildControlWidth() const { return controlSize_[0]; }
    void SetChildControlWidth(bool v) { controlSize_[0] = v; }
    bool ChildControlHeight() const { return controlSize_[1]; }
    void SetChildControlHeight(bool v) { controlSize_[1] = v; }
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { reverse_ = v; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void SetLayout() override;

private:
    struct Sizes {
        float min, preferred, flexible;
    };
    Sizes ChildSizes(const RectTransform* child, int axis) const;
    void LayOutAxis(int axis);

    bool vertical_;
    float spacing_ = 0;
    bool forceExpand_[2] = {true, true};
    bool controlSize_[2] = {false, false};
    bool reverse_ = false;
};

}  // namespace engine::ui
