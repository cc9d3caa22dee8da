/*
 * Builds the game screen's interface in code: one root object carrying UIController, with a fade
 * canvas and a heads-up canvas beneath it. Small helpers create anchored rects, stretched rects,
 * canvases and labelled buttons, and Build stores the results in the fields of UIController and
 * GameUIController. Clicks go to GameUIController methods or to HintGiver. The jam banner and the
 * developer panel are built in full, and only then is their visibility decided.
 */
#include "game/play/UIControllerTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/GameUIController.h"
#include "game/play/HintGiver.h"
#include "game/play/UIController.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/Localization.h"
#include "kit/core/ResourcesManager.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

// With both anchors at one point, size is the rect's own size and position an offset from that
// point. With anchors apart, size is added to the span between them.
GameObject* Rect(std::string name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                 Vec2 size, Vec2 position) {
    GameObject* o = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* r = RectTransform::Of(o);
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return o;
}

// Anchors in opposite corners with no added size make the rect follow its parent's edges when the
// parent is resized.
GameObject* Stretch(std::string name, GameObject* parent) {
    return Rect(std::move(name), parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// Every canvas made here carries its own sorting order; with 1000 for the fade and 10 for the
// heads-up display, the fade covers the buttons.
GameObject* RootCanvas(std::string name, GameObject* parent, int order) {
    GameObject* o = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* canvas = o->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(order);
    return o;
}

// The single anchor is used as minimum and maximum, so the button keeps its given size on any
// screen. The label is a stretched child, which keeps the text centred whatever that size is.
engine::ui::Button* MakeButton(std::string name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                               Vec2 size, Vec2 position, const std::string& label,
                               engine::Color colour) {
    GameObject* o = Rect(std::move(name), parent, anchor, anchor, pivot, size, position);
    auto* image = o->AddComponent<engine::ui::Image>();
    image->SetColor(colour);
    image->SetCornerRadius(28.0f);
    auto* button = o->AddComponent<engine::ui::Button>();
    GameObject* text = Stretch("Label", o);
    auto* t = text->AddComponent<engine::ui::Text>();
    t->SetText(label);
    t->SetFontSize(40.0f);
    t->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    return button;
}

// Without a build configuration the answer is no, so the panel appears only when a configuration
// switches it on.
bool DeveloperPanelWanted() {
    const Vantor::BuildConfig* config = Vantor::KitServices::Build();
    return config ? config->IsGMEnabled : false;
}

}  // namespace

GameObject* UIControllerTemplates::Build() {
    GameObject* root = GameObject::Create("UIController");
    auto* ui = root->AddComponent<UIController>();

    GameObject* fade = RootCanvas("BlackFadeCanvas", root, FADE_SORTING_ORDER);
    GameObject* panel = Stretch("BlackFadePanel", fade);
    auto* black = panel->AddComponent<engine::ui::Image>();
    black->SetColor(engine::Color(0, 0, 0, 1));
    // The panel lies over the buttons while it fades; as a raycast target it would take the
    // presses meant for them.
    black->SetRaycastTarget(false);
    ui->blackFadeCanvas = fade->GetComponent<engine::ui::Canvas>();
    ui->blackFadePanel = black;

    GameObject* hud = RootCanvas("GameUI", root, HUD_SORTING_ORDER);
    auto* scaler = hud->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    scaler->SetLandscapeReferenceResolution({1080.0f, 1400.0f});  // as the pages
    // 0 matches the width, so a portrait screen is 1080 units across and the fixed sizes below are
    // measured in those units.
    scaler->SetMatchWidthOrHeight(0.0f);
    auto* game = hud->AddComponent<GameUIController>();
    game->mainCanvas = hud->GetComponent<engine::ui::Canvas>();
    game->mainCanvasScaler = scaler;
    // The buttons, developer panel and banner all hang from this one rect, so insetting it for the
    // safe area moves them together.
    GameObject* safe = Stretch("SafeAreaPanel", hud);
    game->mainPanel = RectTransform::Of(safe);
    game->safeAreaPanel = RectTransform::Of(safe);

    const engine::Color blue(0.25f, 0.6f, 0.95f, 1.0f);
    const engine::Color orange(0.98f, 0.62f, 0.2f, 1.0f);
    // Anchor and pivot are both the middle of the right edge, which puts the button flush against
    // that edge; BUTTON_ROW only shifts it vertically.
    game->replayButton = MakeButton("ReplayButton", safe, {1.0f, 0.5f}, {1.0f, 0.5f}, {170, 170},
                                    {0.0f, GameUIController::BUTTON_ROW}, "Replay", blue);
    game->skipButton = MakeButton("SkipButton", safe, {0.0f, 0.5f}, {0.0f, 0.5f}, {170, 170},
                                  {0.0f, GameUIController::BUTTON_ROW}, "Skip", orange);
    engine::ui::Button* shop = MakeButton("ShopButton", safe, {0.0f, 1.0f}, {0.0f, 1.0f},
                                          {170, 170}, {30.0f, -200.0f}, "Shop", blue);
    // The hint: the solver's next swipe for a video, or coins when none is ready.
    game->hintButton =
        MakeButton("HintButton", safe, {1.0f, 0.5f}, {1.0f, 0.5f}, {170, 170},
                   {0.0f, GameUIController::BUTTON_ROW - 200.0f},
                   Vantor::Localization::GetTranslation("Hint"),
                   engine::Color(0.55f, 0.42f, 0.90f, 1.0f));
    game->hintButton->onClick.AddListener([] { HintGiver::Ask(); });
    // The listeners hold a raw pointer to the controller. That works because the buttons sit below
    // the controller's own object and are destroyed along with it.
    game->replayButton->onClick.AddListener([game] { game->OnReplayClick(); });
    game->skipButton->onClick.AddListener([game] { game->OnSkipClick(); });
    shop->onClick.AddListener([game] { game->OnShopClick(); });

    GameObject* dev = Rect("DevPanel", safe, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {620, 110},
                           {-20.0f, -200.0f});
    // One row per developer button: the object's name, its label and the method to call. A new row
    // needs no other code, but the panel's width has to leave room for it.
    const struct {
        const char* name;
        const char* label;
        void (GameUIController::*handler)();
    } devButtons[] = {
        {"FirstLevel", "|<", &GameUIController::OnFirstLevelDevClick},
        {"PrevLevel", "<", &GameUIController::OnPrevLevelDevClick},
        {"NextLevel", ">", &GameUIController::OnNextLevelDevClick},
        {"HideDev", "x", &GameUIController::OnHideDevPanelClick},
    };
    // Buttons 140 wide are placed every 155 units, at 0, 155, 310 and 465. The last one ends at
    // 605, inside the panel's 620.
    float x = 0.0f;
    for (const auto& b : devButtons) {
        engine::ui::Button* button =
            MakeButton(b.name, dev, {0.0f, 0.5f}, {0.0f, 0.5f}, {140, 100}, {x, 0.0f}, b.label,
                       engine::Color(0.3f, 0.3f, 0.35f, 0.85f));
        // Copied out of the row because the table is local to Build and is gone by the time a
        // click arrives.
        const auto handler = b.handler;
        button->onClick.AddListener([game, handler] { (game->*handler)(); });
        x += 155.0f;
    }
    game->devPanel = dev;

    // The jam banner: a soft card across the top with a line and a Restart button.
    GameObject* banner = Rect("JamBanner", safe, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                              {900, 250}, {0.0f, GameUIController::JAM_BANNER_Y});
    auto* card = banner->AddComponent<engine::ui::Image>();
    card->SetColor(engine::Color(1.0f, 0.98f, 0.94f, 0.96f));
    card->SetCornerRadius(36.0f);
    GameObject* line = Rect("JamText", banner, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                            {840, 100}, {0.0f, -20.0f});
    auto* lineText = line->AddComponent<engine::ui::Text>();
    lineText->SetText(Vantor::Localization::GetTranslation("JamBanner"));
    lineText->SetFontSize(42.0f);
    lineText->SetColor(engine::Color(0.20f, 0.24f, 0.38f));
    lineText->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The button covers 24 to 124 units above the banner's bottom edge. The text covers 130 to
    // 230, so the two stay 6 units apart in the 250 high card.
    game->jamRestartButton =
        MakeButton("JamRestartButton", banner, {0.5f, 0.0f}, {0.5f, 0.0f}, {360, 100},
                   {0.0f, 24.0f}, Vantor::Localization::GetTranslation("Restart"),
                   engine::Color(0.30f, 0.78f, 0.40f, 1.0f));
    game->jamRestartButton->onClick.AddListener([game] { game->OnJamRestartClick(); });
    game->jamBanner = banner;
    // Hidden only after its children and listener are in place; the pointer kept in jamBanner is
    // the way to show it later.
    banner->SetActive(false);
    // The panel is built either way, so devPanel is set after every Build and the configuration
    // decides only whether it starts visible.
    dev->SetActive(DeveloperPanelWanted());

    // From here on UIController's static visibility calls can reach these buttons, as soon as its
    // Start has set the instance.
    ui->gameUI = game;
    return root;
}
