/*
 * Ties a graphic to its object's RectTransform and turns its colour and rectangle into draw items.
 * Awake stores the graphic in the rectangle's graphic slot and OnDestroy empties it. In between, a
 * derived Populate calls AddItem, which fills the shared fields from the context, and then sets
 * its own fields on the returned item.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(GetGameObject());
}

void Graphic::Awake() {
    RectTransform* rt = GetRectTransform();
    if (!UNPARK_ASSERT(rt,
                       "Graphic on '{}', an object without a RectTransform; create the object "
                       "with GameObject::CreateWith<RectTransform>",
                       Name())) {
        return;
    }
    // The slot holds a single graphic: the first to wake keeps it, and waking again with the same
    // one is accepted.
    Graphic*& slot = rt->MutableUiParts().graphic;
    if (!UNPARK_ASSERT(!slot || slot == this,
                       "a second Graphic on '{}' (only the first is drawn); put each graphic on "
                       "its own child object",
                       Name())) {
        return;
    }
    slot = this;
}

void Graphic::OnDestroy() {
    // A graphic refused by Awake must not clear the slot, which belongs to another.
    if (RectTransform* rt = GetRectTransform(); rt && rt->UiParts().graphic == this) {
        rt->MutableUiParts().graphic = nullptr;
    }
}

Canvas* Graphic::GetCanvas() const {
    for (const GameObject* o = GetGameObject(); o; o = o->Parent()) {
        auto* c = o->GetComponent<Canvas>();
        // A disabled canvas does not end the search; the walk goes on to its ancestors.
        if (c && c->Enabled()) return c;
    }
    return nullptr;
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

Color Graphic::DrawColor(const DrawContext& context) const {
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    c.a *= context.alpha;
    return c;
}

float Graphic::PixelScale(const DrawContext& context) {
    // Column 1 is the local y axis after the transform, so its length is the scale: an axis of (0,
    // 1.5, 0) gives 1.5.
    return context.rect ? glm::length(Vec3(context.rect->LocalToWorldMatrix()[1])) : 1.0f;
}

namespace {
// Vec2(m * Vec4(x, y, 0, 1)) without the unused rows, in glm's order of operations (so the
// same bits): base is the (0, 0) part, m[2] * 0 + m[3] * 1, shared by a rectangle's corners.
Vec2 PlanePoint(const Mat4& m, const Vec2& base, float x, float y) {
    return (Vec2(m[0]) * x + Vec2(m[1]) * y) + base;
}
}  // namespace

DrawItem* Graphic::AddItem(DrawList& list, const DrawContext& context, DrawKind kind) const {
    const RectTransform* rt = context.rect;
    if (!rt) return nullptr;
    const Color c = DrawColor(context);
    // Tested before the append, so an invisible graphic leaves no half-filled item in the list.
    if (c.a <= 0) return nullptr;
    const Rect r = rt->GetRect();
    const Mat4& m = rt->LocalToWorldMatrix();
    DrawItem& item = list.items.emplace_back();
    item.kind = kind;
    const Vec2 base = Vec2(m[2]) * 0.0f + Vec2(m[3]) * 1.0f;
    // The corners go round the rectangle from (x, y): along y, along x, then back along y.
    item.corners[0] = PlanePoint(m, base, r.x, r.y);
    item.corners[1] = PlanePoint(m, base, r.x, r.y + r.height);
    item.corners[2] = PlanePoint(m, base, r.x + r.width, r.y + r.height);
    item.corners[3] = PlanePoint(m, base, r.x + r.width, r.y);
    item.color = c;
    item.clipped = context.clipped;
    item.clip = context.clip;
    item.canvasOrder = context.canvasOrder;
    item.sourceId = InstanceId();
    return &item;
}

}  // namespace engine::ui
