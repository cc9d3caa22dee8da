/*
 * Keeps a registry of the enabled layout groups; ApplyAll orders it by hierarchy depth and lays
 * out each group in turn. One layout first gathers the eligible children into children_ and then
 * calls the subclass's SetLayout, which can place them with StartOffset and SetChildAlongAxis.
 * Parents must go first, because a parent's pass can resize the rectangle that a nested group then
 * reads as its available space.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
std::vector<LayoutGroup*>& Registry() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}
int Depth(const Component* c) {
    int d = 0;
    for (const GameObject* o = c->GetGameObject(); o; o = o->Parent()) ++d;
    return d;
}
}  // namespace

void LayoutGroup::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void LayoutGroup::OnDisable() {
    std::erase(Registry(), this);
}

void LayoutGroup::ApplyAll() {
    auto& r = Registry();
    // Insertion sort: stable, allocation-free, and the list is nearly sorted frame to frame.
    for (size_t i = 1; i < r.size(); ++i) {
        LayoutGroup* g = r[i];
        const int d = Depth(g);
        size_t j = i;
        for (; j > 0 && Depth(r[j - 1]) > d; --j) r[j] = r[j - 1];
        r[j] = g;
    }
    for (size_t i = 0; i < r.size(); ++i) r[i]->Apply();
}

RectTransform* LayoutGroup::Self() const {
    return RectTransform::Of(GetGameObject());
}

void LayoutGroup::Apply() {
    if (!Self()) return;
    CollectChildren();
    SetLayout();
}

void LayoutGroup::CollectChildren() {
    children_.clear();
    const GameObject* go = GetGameObject();
    for (int i = 0; i < go->ChildCount(); ++i) {
        const GameObject* child = go->Child(i);
        RectTransform* rt = RectTransform::Of(child);
        if (!rt || !child->ActiveSelf()) continue;
        if (auto* le = child->GetComponent<LayoutElement>();
            le && le->Enabled() && le->IgnoreLayout()) {
            continue;
        }
        children_.push_back(rt);
    }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Reads the enum value as row * 3 + column: 5 gives column 2, so 1.0 horizontally, and row 1,
    // so 0.5 vertically.
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float available = Self()->GetRect().Size()[axis];
    // Negative when the content is too large, so centred content overhangs both ends. Width 200,
    // padding 10 per side, content 100, centred: 10 + 80 * 0.5 = 50.
    const float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // With both anchors on one point the anchor span is zero, so the size delta is the full size.
    child->SetAnchors({0, 1}, {0, 1});
    Vec2 sizeDelta = child->SizeDelta();
    if (size >= 0) {
        sizeDelta[axis] = size;
        child->SetSizeDelta(sizeDelta);
    } else {
        size = sizeDelta[axis];
    }
    Vec2 anchored = child->AnchoredPosition();
    const Vec2 pivot = child->Pivot();
    // pos counts down from the top while y runs up: pos 10, height 40, pivot y 0.5 give -10 - 20 =
    // -30.
    anchored[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
    if (anchored != child->AnchoredPosition()) child->SetAnchoredPosition(anchored);
}

}  // namespace engine::ui
