/*
 * Lays children out one axis at a time, using the same min, preferred and flexible sizes from
 * ChildSizes for both kinds of axis. Across the group each child is fitted on its own; along it
 * the sizes are first summed, then shared out while a running position advances. A child whose
 * size is not controlled is only moved, to its aligned place inside the slot computed for it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(
    const RectTransform* child, int axis) const {
    Sizes s{0, 0, 0};
    if (!controlSize_[axis]) {
        s.min = s.preferred = child->SizeDelta()[axis];
    } else if (auto* le = child->GetComponent<LayoutElement>(); le && le->Enabled()) {
        // Without a layout element a controlled child asks for nothing and lives on the spare
        // space.
        const float min = axis == 0 ? le->MinWidth() : le->MinHeight();
        const float pref = axis == 0 ? le->PreferredWidth() : le->PreferredHeight();
        const float flex = axis == 0 ? le->FlexibleWidth() : le->FlexibleHeight();
        // Negative values count as 0, and preferred never falls below min, which the interpolation
        // along the main axis relies on.
        s.min = std::max(0.0f, min);
        s.preferred = std::max(s.min, pref);
        s.flexible = std::max(0.0f, flex);
    }
    // Applies to uncontrolled children too: their slot grows, while their own size stays.
    if (forceExpand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    LayOutAxis(0);
    LayOutAxis(1);
}

void HorizontalOrVerticalLayoutGroup::LayOutAxis(int axis) {
    const auto& children = Children();
    const float size = Self()->GetRect().Size()[axis];
    const float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    const float alignment = AlignmentOnAxis(axis);
    // True for the height of a row and the width of a column.
    const bool across = vertical_ != (axis == 1);
    const int n = static_cast<int>(children.size());

    if (across) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            const Sizes s = ChildSizes(child, axis);
            // With size 220, padding 20, min 50 and preferred 80, the child gets 80, or the full
            // inner 200 if flexible. The inner max keeps the upper bound from dropping below min,
            // which std::clamp requires.
            const float required =
                std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            const float start = StartOffset(axis, required);
            if (controlSize_[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // A child of 80 in a slot of 200 with alignment 0.5 moves by 60.
                const float offset = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offset);
            }
        }
        return;
    }

    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    for (const RectTransform* child : children) {
        const Sizes s = ChildSizes(child, axis);
        totalMin += s.min + spacing_;
        totalPreferred += s.preferred + spacing_;
        totalFlexible += s.flexible;
    }
    if (n > 0) {
        // n children have n - 1 gaps, so the last spacing comes off.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);

    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexibleMultiplier = 0;
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        if (totalFlexible == 0) {
            // Nobody takes the surplus, so the whole block is aligned instead; StartOffset is
            // given the size without padding.
            pos = StartOffset(axis, totalPreferred - padding);
        } else {
            // A surplus of 100 over weights 1 and 3 gives 25 per unit, so 25 and 75.
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0;
    if (totalMin != totalPreferred) {
        // Too little room shrinks children from preferred towards min: size 150 between totals 100
        // and 300 gives 0.25. Below the total minimum it stays 0 and the children overflow.
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    }
    for (int k = 0; k < n; ++k) {
        RectTransform* child = children[reverse_ ? n - 1 - k : k];
        const Sizes s = ChildSizes(child, axis);
        const float childSize =
            s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
        if (controlSize_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offset = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offset);
        }
        pos += childSize + spacing_;
    }
}

}  // namespace engine::ui
