/*
 * Turns anchors, pivot, size delta and anchored position into a local position, and derives the
 * anchored position back when the local one was written from outside. Layout setters go through
 * ChangeLayout, which syncs, changes the fields, reapplies the position and tells the children if
 * size or pivot changed. The applied values record the last sync, so a live local position that
 * differs from them reveals an outside write. Parents are synced before children, since a child's
 * reference point and size come from the parent's rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RectTransform* RectTransform::Of(const GameObject* object) {
    Transform* t = object ? object->GetTransform() : nullptr;
    return t && t->IsRect() ? static_cast<RectTransform*>(t) : nullptr;
}

// ---- geometry ----------------------------------------------------------------------------

RectTransform* RectTransform::ParentRectTransform() const {
    const GameObject* go = GetGameObject();
    if (!go) return nullptr;
    // The cached pointer is valid only while the object still has the parent seen at the last
    // sync.
    if (synced_ && go->Parent() == appliedParent_) return appliedParentRect_;
    return Of(go->Parent());
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* parent = ParentRectTransform()) return parent->GetRect();
    return {};
}

Vec2 RectTransform::AnchorReferenceIn(const Rect& parent) const {
    // The pivot picks the spot between the anchors: a parent 200 wide starting at x = -100,
    // anchors 0 and 1, pivot 0.5 give -100 + 200 * 0.5 = 0.
    return parent.Min() + parent.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vec2 RectTransform::SizeIn(const Rect& parent) const {
    // Parent width 200, anchors 0.25 and 0.75, size delta 20: 200 * 0.5 + 20 = 120.
    return parent.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::GetRect() const {
    // Once synced the size is kept current by every change that can alter it.
    const Vec2 size = synced_ ? appliedSize_ : SizeIn(ParentRect());
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// ---- keeping the local position in step --------------------------------------------------

void RectTransform::Apply(Vec2 reference) {
    reference_ = reference;
    appliedLocal_ = reference + anchored_;
    const Vec3 local = LocalPosition();
    if (local.x != appliedLocal_.x || local.y != appliedLocal_.y) {
        // If this write leads to OnTransformChanged, the flag makes it return at once instead of
        // starting a nested sync.
        applying_ = true;
        SetLocalPosition({appliedLocal_.x, appliedLocal_.y, local.z});
        applying_ = false;
    }
}

void RectTransform::Sync() const {
    auto* self = const_cast<RectTransform*>(this);
    if (RectTransform* parent = ParentRectTransform()) parent->Sync();
    self->SyncSelf();
}

void RectTransform::SyncSelf() {
    const GameObject* go = GetGameObject();
    if (!go) return;
    const GameObject* parent = go->Parent();
    const Vec2 local(LocalPosition());
    if (synced_ && parent == appliedParent_) {
        if (local != appliedLocal_) {
            // An outside write becomes a new anchored position: reference 50 and local 80 give 30.
            anchored_ = local - reference_;
            appliedLocal_ = local;
        }
        return;
    }
    // First use, or a new parent.
    appliedParentRect_ = Of(parent);
    const Rect parentRect = appliedParentRect_ ? appliedParentRect_->GetRect() : Rect{};
    const Vec2 reference = AnchorReferenceIn(parentRect);
    if (!synced_) {
        // A fresh element sits at anchored (0, 0) unless its local position was set already.
        anchored_ = local == Vec2(0) ? Vec2(0) : local - reference;
    } else if (local != appliedLocal_) {
        anchored_ = local - reference;  // re-parented keeping its world pose
    }
    // Compared before appliedSize_ is overwritten. A first sync does not notify, as there is no
    // earlier size to differ from.
    const bool notify = synced_ && (SizeIn(parentRect) != appliedSize_);
    appliedSize_ = SizeIn(parentRect);
    synced_ = true;
    appliedParent_ = parent;
    appliedPivot_ = pivot_;
    // If re-parenting left the local position untouched, anchored_ is kept and the element moves
    // to the same offset from the new reference.
    Apply(reference);
    if (notify) NotifyChildren();
}

void RectTransform::OnTransformChanged() {
    if (applying_) return;
    const GameObject* go = GetGameObject();
    // Plain moves are left for the next sync to detect; only a first use or a new parent is
    // handled at once.
    if (go && (!synced_ || go->Parent() != appliedParent_)) SyncSelf();
}

void RectTransform::NotifyChildren() {
    const GameObject* go = GetGameObject();
    for (int i = 0; i < go->ChildCount(); ++i) {
        if (RectTransform* child = Of(go->Child(i))) child->ParentRectChanged();
    }
}

void RectTransform::ParentRectChanged() {
    if (!synced_) return;  // picks up the new parent rectangle on first use
    const Vec2 local(LocalPosition());
    // Must run before Apply replaces reference_, because the outside write was made against the
    // old reference.
    if (local != appliedLocal_) anchored_ = local - reference_;
    const Rect parentRect = ParentRect();
    Apply(AnchorReferenceIn(parentRect));
    const Vec2 size = SizeIn(parentRect);
    // The walk down stops at a child whose size is unchanged, since its own children then see the
    // same rectangle.
    if (size != appliedSize_) {
        appliedSize_ = size;
        NotifyChildren();
    }
}

template <typename Change>
void RectTransform::ChangeLayout(Change&& change) {
    // Comes before the change so that an outside position write is converted with the old
    // reference; afterwards Apply would overwrite it.
    Sync();
    change();
    const Rect parentRect = ParentRect();
    Apply(AnchorReferenceIn(parentRect));
    const Vec2 size = SizeIn(parentRect);
    // The pivot counts as well: it shifts the rectangle in local space, and the children's
    // reference points are measured from that rectangle.
    if (size != appliedSize_ || pivot_ != appliedPivot_) {
        appliedSize_ = size;
        appliedPivot_ = pivot_;
        NotifyChildren();
    }
}

// ---- properties --------------------------------------------------------------------------

Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == anchorMin_) return;
    ChangeLayout([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == anchorMax_) return;
    ChangeLayout([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    ChangeLayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vec2 v) {
    if (v == pivot_) return;
    ChangeLayout([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    ChangeLayout([&] { sizeDelta_ = v; });
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchored_ = v;
    // Moving the element alters neither its size nor its pivot, so the children's layout stays
    // valid and needs no notification.
    Apply(reference_);
}

void RectTransform::Drive(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta) {
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_ && pivot == pivot_ &&
        sizeDelta == sizeDelta_) {
        return;
    }
    // A single ChangeLayout covers all four fields, so children never see a half-changed
    // rectangle.
    ChangeLayout([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
        pivot_ = pivot;
        sizeDelta_ = sizeDelta;
    });
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta_ * pivot_;
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - OffsetMin();
    // Moves the lower-left corner and keeps the upper-right one. With size delta 100, pivot 0.5
    // and anchored 0, an offset of 10 gives size delta 90 and anchored 5, so the upper-right
    // offset stays 5 + 45 = 50. OffsetMin has synced, so anchored_ is current here.
    const Vec2 anchored = anchored_ + offset * (Vec2(1) - pivot_);
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - OffsetMax();
    // The mirror case: the pivot takes its own share of the shift, which leaves the lower-left
    // corner in place.
    const Vec2 anchored = anchored_ + offset * pivot_;
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vec2 parentSize = ParentRect().Size();
    Vec2 delta = sizeDelta_;
    // Solves SizeIn for the size delta: a wanted size of 120 in a parent of 200 with an anchor
    // span of 0.5 gives 120 - 100 = 20.
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

// ---- world and screen --------------------------------------------------------------------

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Sync();
    const Rect r = GetRect();
    const Mat4& m = LocalToWorldMatrix();
    out[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
    out[1] = Vec3(m * Vec4(r.x, r.y + r.height, 0, 1));
    out[2] = Vec3(m * Vec4(r.x + r.width, r.y + r.height, 0, 1));
    out[3] = Vec3(m * Vec4(r.x + r.width, r.y, 0, 1));
}

Rect RectTransform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 RectTransform::ScreenPosition() const {
    Sync();
    return Vec2(Position());
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    Sync();
    // The screen looks down the z axis: intersect the ray through the point with the
    // rectangle's plane.
    const Mat4& m = LocalToWorldMatrix();
    const Vec3 origin(m[3]);
    const Vec3 normal = glm::cross(Vec3(m[0]), Vec3(m[1]));
    // Near zero when the plane is parallel to the view ray or a zero scale has collapsed it; the
    // division below and the inverse need this check.
    if (std::abs(normal.z) < 1e-6f) return false;
    // Solves normal · (p - origin) = 0 for z at the given screen x and y.
    const float z =
        origin.z - (normal.x * (screen.x - origin.x) + normal.y * (screen.y - origin.y)) / normal.z;
    const Vec3 p = Vec3(glm::inverse(m) * Vec4(screen.x, screen.y, z, 1));
    local = Vec2(p);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, local) && GetRect().Contains(local);
}

}  // namespace engine::ui
