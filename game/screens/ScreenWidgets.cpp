/*
 * Builds page parts from a few layers. Rect and Stretch make the child rectangles, Picture and
 * Label put a graphic or text on them, and the buttons, panels and bars are assembled from those.
 * Drawing follows child order, so the order of creation decides what covers what. Decorative
 * pictures give up their raycast target so that presses reach the control beneath. Composite
 * builders return pointers to the parts a page may need to change later.
 */
#include "game/screens/ScreenWidgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kit/core/LocalizationText.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

// ---- rectangles ------------------------------------------------------------------------------

GameObject* ScreenWidgets::PageRoot(std::string name) {
    GameObject* root = GameObject::CreateWith<RectTransform>(std::move(name));
    auto* rect = RectTransform::Of(root);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return root;
}

// Both anchors are the same point, so the size delta is the actual size and a resized parent moves
// the rectangle without scaling it. Ribbon relies on this when it reads a panel's size.
GameObject* ScreenWidgets::Rect(std::string name, GameObject* parent, Vec2 anchor, Vec2 position,
                                Vec2 size) {
    GameObject* object = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rect = RectTransform::Of(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

GameObject* ScreenWidgets::Stretch(std::string name, GameObject* parent) {
    GameObject* object = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rect = RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    // With anchors on opposite corners the size delta is the difference from the parent's size:
    // zero fills it, a negative value insets.
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return object;
}

// ---- pictures and captions -------------------------------------------------------------------

engine::ui::Image* ScreenWidgets::Picture(GameObject* object, std::string sprite, Color colour,
                                          bool sliced) {
    // The raycast target is left as the component has it; callers that only decorate switch it off
    // on the returned image.
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(colour);
    if (sliced) image->SetType(engine::ui::Image::Type::Sliced);
    return image;
}

engine::ui::Image* ScreenWidgets::Icon(std::string name, GameObject* parent, Vec2 anchor,
                                       Vec2 position, Vec2 size, std::string sprite, Color colour) {
    auto* image =
        Picture(Rect(std::move(name), parent, anchor, position, size), std::move(sprite), colour);
    // Pictures decorate; the control they sit on takes the press.
    image->SetRaycastTarget(false);
    return image;
}

engine::ui::Text* ScreenWidgets::Label(std::string name, GameObject* parent, Vec2 anchor,
                                       Vec2 position, Vec2 size, std::string text, float fontSize,
                                       Color colour, engine::ui::TextAnchor alignment) {
    auto* label =
        Rect(std::move(name), parent, anchor, position, size)->AddComponent<engine::ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->SetBold(true);
    label->SetAlignment(alignment);
    // With wrapping off, a caption too long for its rectangle is not broken into lines, so leave
    // room for longer translations.
    label->SetWrap(false);
    return label;
}

engine::ui::Text* ScreenWidgets::TermLabel(std::string name, GameObject* parent, Vec2 anchor,
                                           Vec2 position, Vec2 size, std::string term,
                                           float fontSize, Color colour) {
    // The text starts empty; the LocalizationText component on the same object supplies the words
    // from the term.
    engine::ui::Text* label =
        Label(std::move(name), parent, anchor, position, size, "", fontSize, colour);
    label->GetGameObject()->AddComponent<Vantor::LocalizationText>()->SetTerm(std::move(term));
    return label;
}

// ---- controls --------------------------------------------------------------------------------

ScreenWidgets::ButtonParts ScreenWidgets::Button(std::string name, GameObject* parent, Vec2 anchor,
                                                 Vec2 position, Vec2 size, Color colour,
                                                 std::string icon, std::string term,
                                                 float fontSize) {
    ButtonParts parts;
    GameObject* object = Rect(std::move(name), parent, anchor, position, size);
    parts.face = Picture(object, "ui/button", colour, true);
    parts.button = object->AddComponent<engine::ui::Button>();
    parts.button->SetPressedScale(0.94f);
    // The icon takes 55 percent of the height, up to 96 units; the cap applies from a height of
    // about 175.
    const float iconSize = std::min(size.y * 0.55f, 96.0f);
    // Worked out before icon and term are moved from, because the strings cannot be relied on
    // afterwards.
    const bool both = !icon.empty() && !term.empty();
    if (!icon.empty()) {
        // With a caption, the icon moves to the middle of a square at the left end, plus 10 units:
        // a 600 by 160 button gives -300 + 80 + 10 = -210. Alone, it stays centred.
        const float x = both ? -size.x * 0.5f + size.y * 0.5f + 10 : 0;
        parts.icon = Icon("Icon", object, CENTER, {x, 4}, {iconSize, iconSize}, std::move(icon));
    }
    if (!term.empty()) {
        // Half the height is set aside for the icon. For the same 600 by 160 button, left is 80,
        // so the caption sits at x 50 and is 600 - 80 - 40 = 480 wide. Without an icon it is
        // centred and 560 wide.
        const float left = both ? size.y * 0.5f : 0;
        parts.label = TermLabel("Label", object, CENTER, {left * 0.5f + (both ? 10 : 0), 4},
                                {size.x - left - 40, size.y - 16}, std::move(term), fontSize);
    }
    return parts;
}

ScreenWidgets::ButtonParts ScreenWidgets::RoundButton(std::string name, GameObject* parent,
                                                      Vec2 anchor, Vec2 position, float diameter,
                                                      Color colour, std::string icon,
                                                      std::string term) {
    ButtonParts parts;
    // The outer object has no picture of its own, since one there would draw beneath the shadow
    // child.
    GameObject* object = Rect(std::move(name), parent, anchor, position, {diameter, diameter});
    // Children draw in order: the shadow first, then the face the press lands on.
    Icon("Shadow", object, CENTER, {0, -8}, {diameter, diameter}, "ui/circle", SHADE);
    parts.face = Picture(Stretch("Face", object), "ui/circle", colour);
    parts.button = object->AddComponent<engine::ui::Button>();
    // The face is on a child here, whereas in Button it shares the button's object, so the graphic
    // has to be named.
    parts.button->SetTargetGraphic(parts.face);
    parts.button->SetPressedScale(0.92f);
    // Sizes scale with the diameter: at 150 the icon is 78 wide and the caption box 240, wider
    // than the circle itself.
    parts.icon = Icon("Icon", object, CENTER, {0, 0}, Vec2(diameter * 0.52f), std::move(icon));
    if (!term.empty()) {
        parts.label = TermLabel("Label", object, BOTTOM, {0, -26}, {diameter * 1.6f, 44},
                                std::move(term), 34, Color::White());
    }
    return parts;
}

// ---- composite widgets -----------------------------------------------------------------------

GameObject* ScreenWidgets::Panel(std::string name, GameObject* parent, Vec2 position, Vec2 size) {
    // The panel itself stays a bare rectangle. Were the white picture on it, the shadow, being a
    // child, would draw over it. Content added to the returned panel later lands above both.
    GameObject* panel = Rect(std::move(name), parent, CENTER, position, size);
    // The shadow is 60 units larger each way and 18 lower. With centred pivots it shows 30 at each
    // side, 12 above and 48 below.
    GameObject* shadow = Rect("Shadow", panel, CENTER, {0, -18}, size + Vec2(60, 60));
    Picture(shadow, "ui/shadow", Color(0, 0, 0, 0.35f), true)->SetRaycastTarget(false);
    Picture(Stretch("Face", panel), "ui/panel", Color(1.0f, 0.98f, 0.94f), true);
    return panel;
}

engine::ui::Text* ScreenWidgets::Ribbon(GameObject* panel, std::string term, Color colour) {
    // This is the real size only for a panel made with coinciding anchors, as Panel does; a
    // stretched one would report just its difference from the parent. An 800 wide panel gets a 688
    // wide ribbon and a 640 wide title box.
    const Vec2 size = RectTransform::Of(panel)->SizeDelta();
    GameObject* ribbon = Rect("Ribbon", panel, TOP, {0, 0}, {size.x * 0.86f, 150});
    Picture(ribbon, "ui/pill", colour, true)->SetRaycastTarget(false);
    return TermLabel("Title", ribbon, CENTER, {0, 4}, {size.x * 0.8f, 130}, std::move(term), 72);
}

ScreenWidgets::CoinCounter ScreenWidgets::Coins(GameObject* parent) {
    CoinCounter counter;
    counter.root = Rect("CoinCounter", parent, TOP_RIGHT, {-200, -250}, {320, 96});
    Picture(counter.root, "ui/pill", Color(0.10f, 0.14f, 0.28f, 0.55f), true)
        ->SetRaycastTarget(false);
    counter.icon = Icon("CoinIcon", counter.root, LEFT, {20, 0}, {110, 110}, "icon/coin");
    // The count is a placeholder; the page has to write the real balance into the returned text.
    counter.text = Label("Count", counter.root, CENTER, {40, 2}, {220, 90}, "0", 54, Color::White(),
                         engine::ui::TextAnchor::MiddleCenter);
    return counter;
}

ScreenWidgets::ProgressBar ScreenWidgets::GiftBar(GameObject* parent, Vec2 position, Vec2 size) {
    ProgressBar bar;
    bar.root = Rect("GiftBar", parent, CENTER, position, size);
    Picture(Stretch("Track", bar.root), "ui/pill", Color(0.20f, 0.24f, 0.38f, 0.18f), true)
        ->SetRaycastTarget(false);
    GameObject* area = Stretch("FillArea", bar.root);
    // This insets the fill by 16 units in each dimension, so a 600 by 60 bar leaves 584 by 44 for
    // it and the track shows as a rim.
    RectTransform::Of(area)->SetSizeDelta({-16, -16});
    GameObject* fill = Stretch("Fill", area);
    Picture(fill, "ui/pill", GOLD, true)->SetRaycastTarget(false);
    bar.slider = bar.root->AddComponent<engine::ui::Slider>();
    bar.slider->SetTransition(engine::ui::Transition::None);
    // The slider drives the Fill rectangle, whose parent area sets the room it can take.
    bar.slider->SetFillRect(RectTransform::Of(fill));
    // The player watches the bar; only the page moves it.
    bar.slider->SetInteractable(false);
    // Sets the starting value without calling change listeners. The percentage is a separate text,
    // so a page that moves the slider must update both.
    bar.slider->SetValueWithoutNotify(0);
    bar.text =
        Label("Percent", bar.root, CENTER, {0, 2}, {size.x, size.y}, "0%", size.y * 0.6f, INK);
    return bar;
}

engine::ui::Image* ScreenWidgets::VideoMarker(GameObject* button, float diameter) {
    // The offset pulls the badge inwards by a quarter of its diameter: 16 units each way at 64.
    // Being an Icon, it lets presses through to the button.
    return Icon("ADImage", button, TOP_RIGHT, {-diameter * 0.25f, -diameter * 0.25f},
                {diameter, diameter}, "fa/play-circle", Color::White());
}

GameObject* ScreenWidgets::InputMask(GameObject* page) {
    GameObject* mask = Stretch("Mask", page);
    // The raycast target stays on here, unlike the decorative pictures: an invisible image that
    // still takes presses is what blocks input. Create the mask after the page's other content,
    // because siblings added later draw above it.
    Picture(mask, "", Color::Clear());
    mask->SetActive(false);
    return mask;
}
