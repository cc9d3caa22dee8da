/*
 * Builds the splash screen in code and registers it as a scene. Register hands the scene manager a
 * callback; Build creates a camera and an inactive canvas root, hangs the background, logo and
 * notices under it, and stores the parts SplashCanvas needs in its fields. Rect and AddText are
 * shorthand for the repeated layout and label set-up. The root has to be activated last, because
 * SplashCanvas starts its work when it wakes.
 */
#include "kit/startup/SplashScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/startup/SplashCanvas.h"

namespace Vantor {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

// Both anchors get the same point, so size is the rectangle's own width and height, not a margin
// added to the parent's.
GameObject* Rect(std::string name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rect = RectTransform::Of(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

// Returns the new label so that a caller can style it further, as the bold age text does, or keep
// it, as the registration number does.
engine::ui::Text* AddText(GameObject* object, std::string text, float size, Color colour) {
    auto* label = object->AddComponent<engine::ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(colour);
    return label;
}

}  // namespace

void SplashScene::Register() {
    engine::SceneDefinition definition;
    definition.build = [] { Build(); };
    engine::SceneManager::RegisterScene(std::string(NAME), std::move(definition));
}

SplashCanvas* SplashScene::Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.1f, 0.13f, 0.22f, 1));

    // Built inactive, so the splash wakes (and boots the kit) with every reference in place.
    GameObject* root = GameObject::CreateWith<RectTransform>("SplashCanvas");
    root->SetActive(false);
    root->AddComponent<engine::ui::Canvas>()->SetSortingOrder(900);
    auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(engine::ui::ScreenMatchMode::Expand);
    auto* splash = root->AddComponent<SplashCanvas>();

    GameObject* bg = GameObject::CreateWith<RectTransform>("SplashBg", root);
    // Anchors on opposite corners with a zero size delta make the background follow the canvas,
    // whatever the screen's shape.
    RectTransform::Of(bg)->SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(bg)->SetSizeDelta({0, 0});
    auto* bgImage = bg->AddComponent<engine::ui::Image>();
    bgImage->SetGradientBottom(Color(0.05f, 0.07f, 0.13f, 1));
    splash->splashBg = bgImage;

    GameObject* logo = Rect("Logo", root, {0.5f, 0.5f}, {0, 140}, {760, 760});
    splash->logoImage = logo->AddComponent<engine::ui::Image>();

    // The publisher's notices: the age-rating badge at the top, the registration number below.
    GameObject* info = Rect("SupervisionInfo", root, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    splash->supervisionInfo = info;
    // Half of the 1080 x 1920 panel is 540 x 960. The badge's right edge is at 400 + 75 = 475 and
    // its top at 800 + 95 = 895, which leaves 65 units to both borders.
    GameObject* badge = Rect("CADPABtn", info, {0.5f, 0.5f}, {400, 800}, {150, 190});
    auto* badgeImage = badge->AddComponent<engine::ui::Image>();
    badgeImage->SetColor(Color(0.18f, 0.72f, 0.45f, 1));
    badgeImage->SetCornerRadius(26);
    splash->CADPABtn = badge->AddComponent<engine::ui::Button>();
    AddText(Rect("Age", badge, {0.5f, 0.5f}, {0, 22}, {150, 110}), "8+", 84, Color::White())
        ->SetBold(true);
    // The age text spans y from -33 to 77 and this label from -83 to -33, so they meet without
    // overlapping.
    AddText(Rect("Label", badge, {0.5f, 0.5f}, {0, -58}, {150, 50}), "适龄提示", 30,
            Color::White());
    splash->softwareRegistration =
        AddText(Rect("SoftwareRegistration", info, {0.5f, 0.5f}, {0, -840}, {1000, 60}), "", 34,
                Color(0.75f, 0.79f, 0.88f, 1));

    root->SetActive(true);
    return splash;
}

}  // namespace Vantor
