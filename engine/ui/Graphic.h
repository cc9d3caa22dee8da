// Graphic: base of everything a canvas draws (images, text): a colour, a raycast-target
// flag for pointer hits, and a tint that selectables' colour transitions multiply in at
// drawing time (so tweens of the colour and the tint never fight).
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// What the traversal knows about a graphic's place: accumulated group alpha, the clip of
// the masks above it, and its canvas's sorting order.
struct DrawContext {
    const RectTransform* rect = nullptr;  // the graphic's own rectangle, synced
    float alpha = 1;
    bool clipped = false;
    ScreenRect clip;
    int canvasOrder = 0;
};

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas on or above the object.
    Canvas* GetCanvas() const;

    // Appends this graphic's draw items (nothing when fully transparent). Call through the UI
    // walk, which fills the context.
    virtual void Populate(DrawList& list, const DrawContext& context) const = 0;
    // Whether a screen point falls on the graphic (its rectangle by default).
    virtual bool HitTest(Vec2 screenPoint) const;

protected:
    // Registers on the object's RectTransform for the UI walk; derived graphics that wake
    // must call these.
    void Awake() override;
    void OnDestroy() override;

    // A new item with the rectangle's corners, the tinted colour with group alpha applied,
    // clip and order filled in; nullptr when the result would be invisible.
    DrawItem* AddItem(DrawList& list, const DrawContext& context, DrawKind kind) const;
    // Screen pixels per local unit along the rectangle's vertical axis.
    static float PixelScale(const DrawContext& context);
    Color DrawColor(const DrawContext& context) const;

    Color color_ = Color::White();
    bool raycastTarget_ = true;

private:
    Color tint_ = Color::White();
};

}  // namespace engine::ui
