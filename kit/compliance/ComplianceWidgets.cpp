/*
 * Assembles the shared parts of the compliance screens on top of CanvasBuilder and the engine's UI
 * components. Canvas makes the scaled root, Dim and Card go beneath it, and Text, Field and Button
 * fill the card; each returns the object or component it made so that a template can keep a
 * reference. HideThenDestroy serves the other end of a screen's life, when it closes.
 */
#include "kit/compliance/ComplianceWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/bridge/CanvasBuilder.h"
#include "kit/bridge/KitServices.h"

namespace Vantor {

using engine::GameObject;
using engine::ui::RectTransform;

GameObject* ComplianceWidgets::Canvas(std::string name, int order) {
    GameObject* root = CanvasBuilder::Canvas(std::move(name), order);
    auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    // 0.5 weighs width and height equally, so neither side alone decides the scale on screens of
    // another shape than 1080 x 1920.
    scaler->SetMatchWidthOrHeight(0.5f);
    return root;
}

GameObject* ComplianceWidgets::Card(std::string name, GameObject* parent, engine::Vec2 size,
                                    const std::string& title) {
    // Both anchors sit at the centre, so the size delta set below is the card's full size and does
    // not depend on the parent's.
    GameObject* card = CanvasBuilder::Panel(std::move(name), parent, {0.5f, 0.5f}, {0.5f, 0.5f},
                                            engine::Color(1, 1, 1, 1));
    RectTransform::Of(card)->SetSizeDelta(size);
    // Used without a null check: this relies on a coloured Panel carrying an Image.
    card->GetComponent<engine::ui::Image>()->SetCornerRadius(40);
    // Anchored along the card's whole top edge, so the width follows the card and the size delta
    // adds only the height. With the pivot at the top the band hangs down 150 into the card.
    GameObject* band = CanvasBuilder::Panel("Title", card, {0, 1}, {1, 1}, ACCENT);
    auto* bandRect = RectTransform::Of(band);
    bandRect->SetPivot({0.5f, 1});
    bandRect->SetSizeDelta({0, 150});
    // Same radius as the card, so the upper corners coincide.
    band->GetComponent<engine::ui::Image>()->SetCornerRadius(40);
    // Square lower corners: the band meets the white card in a straight line.
    GameObject* base = CanvasBuilder::Panel("TitleBase", band, {0, 0}, {1, 0}, ACCENT);
    // Grows upwards from the band's lower edge. Its height of 40 equals the band's corner radius,
    // just enough to cover both rounded lower corners; change the two together.
    RectTransform::Of(base)->SetPivot({0.5f, 0});
    RectTransform::Of(base)->SetSizeDelta({0, 40});
    auto* label = CanvasBuilder::Label(band, title, 60, engine::Color::White());
    label->SetBold(true);
    return card;
}

engine::ui::Text* ComplianceWidgets::Text(std::string name, GameObject* parent,
                                          engine::Vec2 position, engine::Vec2 size,
                                          std::string text, float fontSize, engine::Color colour,
                                          engine::ui::TextAnchor anchor) {
    // Created with a RectTransform from the start, since the size and position are set on it right
    // away.
    GameObject* object = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rect = RectTransform::Of(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    auto* label = object->AddComponent<engine::ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->SetAlignment(anchor);
    // Long texts break within the given width; Field switches this off again for typed text.
    label->SetWrap(true);
    return label;
}

engine::ui::InputField* ComplianceWidgets::Field(std::string name, GameObject* parent,
                                                 engine::Vec2 position, engine::Vec2 size,
                                                 const std::string& placeholder) {
    GameObject* object = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rect = RectTransform::Of(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetColor(engine::Color(0.94f, 0.95f, 0.97f, 1));
    // A quarter of the height, so the rounding keeps its proportion: a field 120 high gets a
    // radius of 30.
    image->SetCornerRadius(size.y * 0.25f);
    auto* field = object->AddComponent<engine::ui::InputField>();
    // Both texts are centred and 60 narrower than the field, which leaves a margin of 30 on each
    // side: a width of 840 gives 780.
    const engine::Vec2 inner{size.x - 60, size.y};
    auto* hint = Text("Placeholder", object, {0, 0}, inner, placeholder, 44, QUIET,
                      engine::ui::TextAnchor::MiddleLeft);
    // Shares the hint's rectangle and left alignment, so typed text starts where the placeholder
    // did.
    auto* typed =
        Text("Text", object, {0, 0}, inner, "", 48, INK, engine::ui::TextAnchor::MiddleLeft);
    // Keeps the input on one line however long it gets.
    typed->SetWrap(false);
    // The field has to be told which child is the hint and which shows the input; creating them as
    // children does not link them.
    field->SetPlaceholder(hint);
    field->SetTextComponent(typed);
    return field;
}

engine::ui::Button* ComplianceWidgets::Button(std::string name, GameObject* parent,
                                              engine::Vec2 position, engine::Vec2 size,
                                              const std::string& label, engine::Color colour) {
    auto* button = CanvasBuilder::Button(std::move(name), parent, position, size, label, colour);
    // The label is looked up below the button, and a button without one is returned unchanged.
    if (auto* text = button->GetGameObject()->GetComponentInChildren<engine::ui::Text>()) {
        text->SetBold(true);
    }
    return button;
}

engine::GameObject* ComplianceWidgets::Dim(std::string name, engine::GameObject* parent) {
    // Anchors from 0 to 1 stretch the veil with its parent, and the alpha of 0.72 lets the game
    // show through faintly.
    return CanvasBuilder::Panel(std::move(name), parent, {0, 0}, {1, 1},
                                engine::Color(0.05f, 0.07f, 0.12f, 0.72f));
}

void ComplianceWidgets::HideThenDestroy(engine::GameObject* screen, float seconds) {
    screen->SetActive(false);
    // The delayed call holds a Ref and asks it again when it fires, so a screen destroyed in the
    // meantime is skipped.
    engine::Ref<engine::GameObject> doomed = screen;
    // The delay is in scaled time: a caller that paused the game has to resume it, as CADPACanvas
    // does first, or the hidden screen stays in memory.
    KitServices::DelayedCall(seconds, [doomed] {
        if (auto* o = doomed.Get()) engine::Destroy(o);
    });
}

}  // namespace Vantor
