/*
 * Draws the splash logo and animates it. Show decides by the name's prefix between a plain sprite
 * and a drawn logo; for the latter Build creates a tree of UI shapes under the image and puts a
 * SplashArt component on its root. That component's Update then drives one car from its bay to the
 * lane and switches itself off at the end. Shapes are created back to front, so the order of the
 * calls matters.
 */
#include "kit/startup/SplashArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/core/Localization.h"

namespace Vantor {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

constexpr std::string_view ART_OBJECT = "LogoArt";
constexpr std::string_view TITLE_TERM = "GameTitle";

// Where the car stands in its bay and where it ends on the lane (logo units).
constexpr Vec2 PARKED{-90, 70};
// Moving from PARKED to here is a shift of 200 right and 140 down while the car turns by 60
// degrees.
constexpr Vec2 OUT{110, -70};
constexpr float PARKED_ANGLE = 0;
constexpr float OUT_ANGLE = 60;

// Position is relative to the parent, so parts of a car move, turn and scale with it.
GameObject* Shape(std::string name, GameObject* parent, Vec2 position, Vec2 size, Color colour,
                  float corner = 0, float angle = 0) {
    GameObject* object = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rect = RectTransform::Of(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    if (angle != 0) object->GetTransform()->SetLocalEulerAngles({0, 0, angle});
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetColor(colour);
    image->SetCornerRadius(corner);
    return object;
}

engine::ui::Text* TextAt(GameObject* parent, std::string text, Vec2 position, Vec2 size,
                         float fontSize, Color colour, bool bold) {
    GameObject* object = GameObject::CreateWith<RectTransform>("Title", parent);
    auto* rect = RectTransform::Of(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    auto* label = object->AddComponent<engine::ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->SetBold(bold);
    return label;
}

// The car seen from above, its nose pointing down (the way out of the bay).
GameObject* BuildCar(GameObject* parent) {
    const Color body(0.98f, 0.42f, 0.26f, 1);
    const Color roof(1.0f, 0.56f, 0.38f, 1);
    const Color glass(0.17f, 0.22f, 0.32f, 1);
    const Color tyre(0.08f, 0.08f, 0.1f, 1);
    GameObject* car = GameObject::CreateWith<RectTransform>("Car", parent);
    RectTransform::Of(car)->SetSizeDelta({170, 280});
    Shape("Shadow", car, {8, -10}, {178, 288}, Color(0, 0, 0, 0.28f), 56);
    // Wheels are centred at 84 and 26 wide, so they reach 97 from the middle, while the body made
    // after them reaches 85: 12 units show on each side.
    for (float x : {-84.0f, 84.0f}) {
        for (float y : {-82.0f, 82.0f}) Shape("Wheel", car, {x, y}, {26, 62}, tyre, 10);
    }
    Shape("Body", car, {0, 0}, {170, 280}, body, 54);
    Shape("Windscreen", car, {0, -52}, {132, 62}, glass, 20);
    Shape("Roof", car, {0, 20}, {132, 92}, roof, 24);
    Shape("RearWindow", car, {0, 88}, {118, 34}, glass, 14);
    // The nose is at negative y: the body ends at -140, and the lights sit just inside it at -128.
    for (float x : {-54.0f, 54.0f}) {
        Shape("Headlight", car, {x, -128}, {34, 18}, Color(1, 0.95f, 0.6f, 1), 9);
    }
    return car;
}

}  // namespace

// substr stops at the end of a short name, so a name shorter than the prefix, or an empty one,
// simply compares unequal.
bool SplashArt::IsProcedural(std::string_view logoName) {
    return logoName.substr(0, PREFIX.size()) == PREFIX;
}

// Only the suffix counts. Names without -en or -tw, such as "splash/logo" and "splash/logo2", get
// the Simplified Chinese title.
SplashArt::Title SplashArt::TitleOf(std::string_view logoName) {
    if (logoName.ends_with("-en")) return {"English", "Unpark"};
    if (logoName.ends_with("-tw")) return {"Chinese (Traditional)", "挪車大師"};
    return {"Chinese (Simplified)", "挪车大师"};
}

void SplashArt::Show(engine::ui::Image& logoImage, std::string_view logoName) {
    GameObject* owner = logoImage.GetGameObject();
    // Done before the kind of logo is known, so a switch to a sprite also removes the drawn art.
    if (auto* old = owner->GetTransform()->Find(ART_OBJECT)) engine::Destroy(old->GetGameObject());
    logoImage.SetSprite(std::string(logoName));
    Color colour = logoImage.GetColor();
    if (!IsProcedural(logoName)) {
        // An earlier drawn logo may have left the alpha at 0, which would hide the sprite. Only
        // the alpha changes; the tint is kept.
        colour.a = 1;
        logoImage.SetColor(colour);
        return;
    }
    colour.a = 0;  // the shapes below are the logo
    logoImage.SetColor(colour);
    Build(owner, logoName);
}

void SplashArt::Build(GameObject* owner, std::string_view logoName) {
    GameObject* root = GameObject::CreateWith<RectTransform>(std::string(ART_OBJECT), owner);
    RectTransform::Of(root)->SetSizeDelta({760, 760});
    auto* art = root->AddComponent<SplashArt>();

    // The car park: asphalt, the bays' white lines, the lane's dashes.
    const Color line(0.95f, 0.96f, 0.98f, 1);
    Shape("Asphalt", root, {0, 60}, {640, 560}, Color(0.24f, 0.26f, 0.31f, 1), 72);
    Shape("Kerb", root, {0, 326}, {640, 28}, Color(0.36f, 0.78f, 0.52f, 1), 14);
    for (float x : {-210.0f, 30.0f, 270.0f}) Shape("BayLine", root, {x, 190}, {14, 230}, line, 7);
    Shape("BackLine", root, {30, 304}, {480, 12}, line, 6);
    for (float x : {-240.0f, -80.0f, 80.0f, 240.0f})
        Shape("LaneDash", root, {x, -130}, {90, 14}, Color(1, 0.82f, 0.3f, 1), 7);
    // The neighbour stays parked.
    GameObject* neighbour = BuildCar(root);
    RectTransform::Of(neighbour)->SetAnchoredPosition({150, 170});
    neighbour->GetTransform()->SetLocalScale({0.82f, 0.82f, 1});
    auto* neighbourTransform = neighbour->GetTransform();
    // Repaints by the part names BuildCar gives, so renaming them there loses the blue. The image
    // is used unchecked: each child must come from Shape, which adds one.
    for (int i = 0; i < neighbourTransform->ChildCount(); ++i) {
        GameObject* part = neighbourTransform->GetChild(i)->GetGameObject();
        auto* image = part->GetComponent<engine::ui::Image>();
        if (part->Name() == "Body") image->SetColor(Color(0.33f, 0.62f, 0.98f, 1));
        if (part->Name() == "Roof") image->SetColor(Color(0.5f, 0.74f, 1, 1));
    }
    GameObject* car = BuildCar(root);
    // Only this car is handed to the component, so the neighbour never moves.
    art->car_ = car;
    // Motion streaks trail the leaving car.
    for (float x : {-50.0f, 0.0f, 50.0f}) {
        // Behind the tail, which ends at y 140. The middle streak is at 200 and the outer ones at
        // 200 + 50 * 0.6 = 230.
        Shape("Streak", car, {x, 200 + std::abs(x) * 0.6f}, {14, 80}, Color(1, 1, 1, 0.3f), 7);
    }

    // The title, in the logo's language.
    const Title title = TitleOf(logoName);
    // The built-in title stands unless the localisation table has the term in that language.
    std::string text(title.fallback);
    if (const LocalizationTable* table = Localization::Table()) {
        if (const std::string* t = table->Find(TITLE_TERM, table->LanguageIndex(title.language)))
            text = *t;
    }
    // The shadow copy, offset by 6 and -10, is made first so that the white text covers it.
    TextAt(root, text, {6, -346}, {900, 190}, 150, Color(0, 0, 0, 0.25f), true);
    TextAt(root, text, {0, -336}, {900, 190}, 150, Color(1, 1, 1, 1), true);
    // Puts the car in its bay at once instead of leaving it at the root's centre until the first
    // frame update.
    art->Update();
}

void SplashArt::Update() {
    elapsed_ += engine::Time::DeltaTime();
    const float t = std::clamp(elapsed_ / DRIVE_TIME, 0.0f, 1.0f);
    // Eased in and out: the car pulls away, swings round and settles on the lane.
    progress_ = t * t * (3 - 2 * t);
    if (GameObject* car = car_.Get()) {
        // Example: after 0.4 s t is 0.25 and the progress 0.0625 * 2.5 = 0.156, so the car is near
        // (-59, 48), turned by about 9 degrees.
        const Vec2 at = PARKED + (OUT - PARKED) * progress_;
        RectTransform::Of(car)->SetAnchoredPosition(at);
        car->GetTransform()->SetLocalEulerAngles(
            {0, 0, PARKED_ANGLE + (OUT_ANGLE - PARKED_ANGLE) * progress_});
    }
    // Checked after the car is placed, so the last pass has put it exactly at OUT.
    if (t >= 1) SetWantsUpdate(false);
}

}  // namespace Vantor
