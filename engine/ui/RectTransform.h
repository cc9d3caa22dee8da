// RectTransform: the transform of a UI element: a rectangle placed relative to its parent's
// rectangle by anchors (fractions of the parent), a pivot (fraction of its own size), an
// anchored position (pivot offset from the anchor point) and a size delta (size beyond the
// anchor span). Local and world poses are the engine's; in screen-space canvases world
// units are screen pixels, origin bottom-left.
//
// Index: Rect - RectTransform (layout properties, rectangle, screen conversions).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;

// An axis-aligned rectangle: (x, y) is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Transform {
public:
    RectTransform() : Transform(true) {}
    // The object's transform as a RectTransform; nullptr for plain transforms.
    static RectTransform* Of(const GameObject* object);

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    // The pivot's offset from the anchor reference point (the pivot's spot between the anchors).
    Vec2 AnchoredPosition() const;

    // Anchor and pivot changes keep the anchored position and size delta, as an editor would.
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);

    // Edge offsets from the anchors: offsetMin = lower-left corner - lower-left anchor.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space (relative to the pivot).
    Rect GetRect() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // The bounding box of the world corners (screen pixels in a screen-space canvas).
    Rect WorldRect() const;
    // The pivot's world position as a 2D point (the screen position in a screen-space canvas).
    Vec2 ScreenPosition() const;

    // Screen point -> point in this rectangle's local space (pivot origin). False when the
    // rectangle is turned edge-on to the screen.
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Sets anchors, pivot and size delta in one step (the root canvas fits itself to the
    // screen this way).
    void Drive(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta);

    // Brings this rectangle and those above it up to date with direct writes of the local
    // position and with re-parenting (the engine does not tell a transform when it is created).
    void Sync() const;
    // As Sync, for this rectangle alone (the UI walk visits parents first).
    void SyncSelf();

    // The UI parts on this object. The components register themselves when they wake and
    // leave when destroyed, so the per-frame walk reads pointers instead of searching.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        Mask* mask = nullptr;
        Graphic* graphic = nullptr;  // one graphic per object
    };
    const Parts& UiParts() const { return parts_; }
    Parts& MutableUiParts() { return parts_; }
    // The parent as a RectTransform (nullptr for plain transforms and roots).
    RectTransform* ParentRectTransform() const;

protected:
    void OnTransformChanged() override;

private:
    Rect ParentRect() const;
    // The anchor reference point and the size for a given parent rectangle.
    Vec2 AnchorReferenceIn(const Rect& parent) const;
    Vec2 SizeIn(const Rect& parent) const;
    template <typename Change>
    void ChangeLayout(Change&& change);
    void ParentRectChanged();
    void NotifyChildren();
    void Apply(Vec2 reference);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The anchored position is the truth and the local position follows it; when the local
    // position was written directly (Transform setters, SetParent keeping the world pose) it
    // no longer equals appliedLocal_, and the anchored position is taken from it.
    Vec2 anchored_{0, 0};
    Vec2 reference_{0, 0};     // anchor reference point in the parent at the last sync
    Vec2 appliedLocal_{0, 0};  // the local x, y written at the last sync
    Vec2 appliedSize_{0, 0};   // the own size at the last sync
    Vec2 appliedPivot_{0.5f, 0.5f};
    const GameObject* appliedParent_ = nullptr;
    RectTransform* appliedParentRect_ = nullptr;
    Parts parts_;
    bool synced_ = false;
    bool applying_ = false;
};

}  // namespace engine::ui
