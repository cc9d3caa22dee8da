/*
 * Builds the object trees of the kit's own screens from a few composable pieces. A template starts
 * with a root from Canvas, then hangs panels, labels and buttons below it by passing the parent
 * object along. Label builds on Panel, and Button builds on Label. The methods keep no state, and
 * the returned pointers let the caller add or adjust components.
 */
#include "kit/bridge/CanvasBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vantor {

using engine::ui::RectTransform;

engine::GameObject* CanvasBuilder::Canvas(std::string name, int order) {
    engine::GameObject* root = engine::GameObject::CreateWith<RectTransform>(std::move(name));
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(order);
    return root;
}

engine::GameObject* CanvasBuilder::Panel(std::string name, engine::GameObject* parent,
                                         engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                         engine::Color colour) {
    engine::GameObject* panel =
        engine::GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rect = RectTransform::Of(panel);
    rect->SetAnchors(anchorMin, anchorMax);
    // With no extra size and no offset, the rectangle is set by its anchors alone.
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    // A fully transparent panel gets no Image and serves purely as a layout rectangle.
    if (colour.a > 0) panel->AddComponent<engine::ui::Image>()->SetColor(colour);
    return panel;
}

engine::ui::Text* CanvasBuilder::Label(engine::GameObject* parent, std::string text, float size,
                                       engine::Color colour) {
    // Anchors from (0, 0) to (1, 1) cover the whole parent; the default clear colour means no
    // Image is added beside the text.
    engine::GameObject* object = Panel("Text", parent, {0, 0}, {1, 1});
    auto* label = object->AddComponent<engine::ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(colour);
    return label;
}

engine::ui::Button* CanvasBuilder::Button(std::string name, engine::GameObject* parent,
                                          engine::Vec2 position, engine::Vec2 size,
                                          std::string label, engine::Color colour) {
    engine::GameObject* object =
        engine::GameObject::CreateWith<RectTransform>(std::move(name), parent);
    // The anchors are left at their initial values, unlike in Panel, so size and position define
    // the rectangle.
    auto* rect = RectTransform::Of(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetColor(colour);
    // Rounding and text scale with the height: a button 100 high gets a corner radius of 30 and a
    // label of size 40.
    image->SetCornerRadius(size.y * 0.3f);
    auto* button = object->AddComponent<engine::ui::Button>();
    Label(object, std::move(label), size.y * 0.4f);
    return button;
}

}  // namespace Vantor
