// Canvases: fitting the screen, the scaler's match between width and height, and which
// canvas's sorting applies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ui/Text.h"
#include "support/AssertCapture.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_testing {
namespace {

// Sets up canvases, changes the screen, the scaler or the object tree, and checks the resulting
// scale, rectangle, root, sorting canvas and visibility. Rectangles are read after ui.Build(),
// while questions about the canvases above are also asked straight after a change with no build
// between. Two tests walk tables of cases, one of them with steps that build on each other. The
// last tests put components on objects that cannot carry them, first expecting the process to die
// and then with the assertion captured so that the outcome can be inspected.
struct ScalerCase {
    const char* name;
    int screenW, screenH;
    ScreenMatchMode mode;
    // 0 follows the width ratio and 1 the height ratio. Expand ignores it: the wide row passes 0
    // and still gets the height ratio.
    float match;
    // Expected screen pixels per canvas unit.
    float scale;
};

class CanvasScaling : public UiFixture {};

// With width ratio w and height ratio h, the blend is w^(1-m) * h^m for match m. At 1920 x 1080
// the ratios are 1.778 and 0.5625, so a half match gives the square root of their product, 1.
// Expand takes the smaller ratio and Shrink the larger; for the tablet these are 1.422 and 1.067,
// and Expand picks 1.067.
TEST_F(CanvasScaling, MatchesWidthHeightOrABlendAtWideAndTallAspects) {
    // Reference 1080 x 1920 portrait.
    const ScalerCase cases[] = {
        {"same aspect, larger", 1440, 2560, ScreenMatchMode::MatchWidthOrHeight, 0, 1440.0f / 1080},
        {"tall phone, width", 1080, 2340, ScreenMatchMode::MatchWidthOrHeight, 0, 1.0f},
        {"tall phone, height", 1080, 2340, ScreenMatchMode::MatchWidthOrHeight, 1, 2340.0f / 1920},
        {"tall phone, half", 1080, 2340, ScreenMatchMode::MatchWidthOrHeight, 0.5f,
         std::sqrt(2340.0f / 1920)},
        {"wide, width", 1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0, 1920.0f / 1080},
        {"wide, height", 1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 1, 1080.0f / 1920},
        // 16/9 times wider and 9/16 as tall: the log blend lands exactly between.
        {"wide, half", 1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
        {"wide, expand", 1920, 1080, ScreenMatchMode::Expand, 0, 1080.0f / 1920},
        {"wide, shrink", 1920, 1080, ScreenMatchMode::Shrink, 0, 1920.0f / 1080},
        {"tablet, expand", 1536, 2048, ScreenMatchMode::Expand, 0, 2048.0f / 1920},
    };
    // One canvas and scaler serve all the rows, so each row has to set the resolution, mode and
    // match, or it would inherit those of the row before.
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    for (const auto& c : cases) {
        engine::Screen::SetResolution(c.screenW, c.screenH);
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        ui.Build();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4) << c.name;
        // The canvas rectangle is the screen in canvas units, and covers the screen exactly.
        const Rect r = canvas->GetRectTransform()->GetRect();
        EXPECT_NEAR(r.width * c.scale, c.screenW, 1e-2) << c.name;
        EXPECT_NEAR(r.height * c.scale, c.screenH, 1e-2) << c.name;
        ExpectRect(canvas->GetRectTransform()->WorldRect(),
                   {0, 0, static_cast<float>(c.screenW), static_cast<float>(c.screenH)}, c.name);
    }
}

TEST_F(CanvasScaling, CanvasUnitsBecomePixelsThroughTheScaleFactor) {
    engine::Screen::SetResolution(1440, 2560);
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->GetGameObject()->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    ui.Build();
    GameObject* corner =
        MakeRect(canvas->GetGameObject(), "corner", {0, 1}, {0, 1}, {0, 1}, {30, -30}, {150, 60});
    const float k = 1440.0f / 1080;
    // The object hangs from the top left corner and y grows upwards. With k = 4/3 its left edge is
    // at 40, its size 200 x 80, and its bottom edge 90 units below the top: 2560 - 120 = 2440.
    ExpectRect(RT(corner)->WorldRect(), {30 * k, 2560 - 90 * k, 150 * k, 60 * k}, "corner");
    // A nested canvas reports its root's factor.
    auto* nested = corner->AddComponent<Canvas>();
    EXPECT_NEAR(nested->ScaleFactor(), k, 1e-5);
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), canvas);
}

TEST_F(CanvasScaling, ConstantPixelSizeUsesTheCanvasFactor) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetScaleFactor(2);
    ui.Build();
    // The screen is 1080 wide, and two pixels per unit leave 540 units.
    EXPECT_FLOAT_EQ(canvas->GetRectTransform()->GetRect().width, 540);
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(0.5f);
    ui.Build();
    // The scaler's 0.5 replaces the canvas's own factor of 2 and is not multiplied with it: 1080 /
    // 0.5 = 2160.
    EXPECT_FLOAT_EQ(canvas->GetRectTransform()->GetRect().width, 2160);
}

TEST_F(CanvasScaling, ARootCanvasUnderAMovedObjectStillCoversTheScreen) {
    GameObject* holder = GameObject::Create("holder");
    holder->GetTransform()->SetPosition({100, -50, 3});
    holder->GetTransform()->SetLocalScale({2, 2, 2});
    Canvas* canvas = MakeCanvas("Canvas", 0, holder);
    ui.Build();
    // The holder's offset and doubled scale must be cancelled out for the world rectangle to equal
    // the screen.
    ExpectRect(canvas->GetRectTransform()->WorldRect(), {0, 0, 1080, 1920}, "canvas");
    // Stable from frame to frame: the fit does not fight itself.
    const auto version = canvas->GetRectTransform()->Version();
    ui.Build();
    // A version that moved on each build would make an unchanged canvas look changed in every
    // frame.
    EXPECT_EQ(canvas->GetRectTransform()->Version(), version);
}

TEST_F(CanvasScaling, SortingCanvasAndVisibility) {
    Canvas* root = MakeCanvas("Root", 3);
    GameObject* page =
        MakeRect(root->GetGameObject(), "page", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* pageCanvas = page->AddComponent<Canvas>();
    GameObject* inner = MakeRect(page, "inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* innerCanvas = inner->AddComponent<Canvas>();
    // Neither nested canvas overrides sorting yet, so the question passes up to the root.
    EXPECT_EQ(innerCanvas->SortingCanvas(), root);
    pageCanvas->SetOverrideSorting(true);
    // The search stops at the nearest canvas that overrides sorting, here the one on the parent
    // object.
    EXPECT_EQ(innerCanvas->SortingCanvas(), pageCanvas);
    EXPECT_TRUE(innerCanvas->IsVisible());
    root->SetEnabled(false);
    EXPECT_FALSE(innerCanvas->IsVisible());
    EXPECT_TRUE(pageCanvas->IsRootCanvas());  // with the root's canvas disabled
}

// The canvases above are remembered between frames: every change that moves the answer has
// to show at once, asked again after each step.
TEST_F(CanvasScaling, AnswersFollowEnablingReparentingAddingAndRemoving) {
    Canvas* top = MakeCanvas("Top");
    auto* scaler = top->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ConstantPixelSize);
    // The three factors differ so that the answer reveals its source: 2 is the top canvas's
    // scaler, 3 the top canvas itself and 5 the leaf's own.
    scaler->SetScaleFactor(2);
    top->SetScaleFactor(3);
    GameObject* middle =
        MakeRect(top->GetGameObject(), "middle", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* leafObject = MakeRect(middle, "leaf", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* leaf = leafObject->AddComponent<Canvas>();
    leaf->SetScaleFactor(5);
    // Has a RectTransform but no Canvas, so a leaf moved here has no canvas above it.
    GameObject* elsewhere = GameObject::CreateWith<RectTransform>("elsewhere");
    // Stays null until a step adds the canvas. The lambdas capture this variable by reference and
    // so see the later value.
    Canvas* inBetween = nullptr;

    struct Step {
        const char* what;
        std::function<void()> change;
        bool leafIsRoot;
        // Expected canvases are functions, called after the change, because one of them does not
        // exist yet when the table is built.
        std::function<const Canvas*()> leafRoot;
        std::function<const Canvas*()> leafSorting;
        float leafScale;
        bool leafVisible;
    };
    auto topOne = [&]() -> const Canvas* { return top; };
    auto leafItself = [&]() -> const Canvas* { return leaf; };
    auto between = [&]() -> const Canvas* { return inBetween; };
    engine::Scene& scene = engine::Scene::Current();
    // The steps are cumulative and their order matters: each starts from the state the last one
    // left, and once a canvas is destroyed no later row refers to it. Disabling and removing
    // differ: with the top canvas disabled the leaf becomes its own root but stays hidden, while
    // with it removed the leaf is visible.
    const Step steps[] = {
        {"as built", [] {}, false, topOne, topOne, 2, true},
        {"scaler disabled", [&] { scaler->SetEnabled(false); }, false, topOne, topOne, 3, true},
        {"scaler enabled", [&] { scaler->SetEnabled(true); }, false, topOne, topOne, 2, true},
        {"top canvas disabled", [&] { top->SetEnabled(false); }, true, leafItself, leafItself, 5,
         false},
        {"top canvas enabled", [&] { top->SetEnabled(true); }, false, topOne, topOne, 2, true},
        {"moved out from under it", [&] { leafObject->SetParent(elsewhere); }, true, leafItself,
         leafItself, 5, true},
        {"moved back", [&] { leafObject->SetParent(middle); }, false, topOne, topOne, 2, true},
        {"a sorting canvas added between",
         [&] {
             inBetween = middle->AddComponent<Canvas>();
             // Overriding changes only the sorting answer; the root and the scale still come from
             // the top canvas.
             inBetween->SetOverrideSorting(true);
         },
         false, topOne, between, 2, true},
        {"the canvas between disabled", [&] { inBetween->SetEnabled(false); }, false, topOne,
         topOne, 2, false},
        {"the canvas between removed", [&] { scene.DestroyImmediate(inBetween); }, false, topOne,
         topOne, 2, true},
        {"top canvas removed", [&] { scene.DestroyImmediate(top); }, true, leafItself, leafItself,
         5, true},
    };
    for (const Step& step : steps) {
        step.change();
        // Nothing is built between the change and these questions, so the change itself has to
        // invalidate the remembered answers.
        EXPECT_EQ(leaf->IsRootCanvas(), step.leafIsRoot) << step.what;
        EXPECT_EQ(leaf->RootCanvas(), step.leafRoot()) << step.what;
        EXPECT_EQ(leaf->SortingCanvas(), step.leafSorting()) << step.what;
        EXPECT_FLOAT_EQ(leaf->ScaleFactor(), step.leafScale) << step.what;
        EXPECT_EQ(leaf->IsVisible(), step.leafVisible) << step.what;
    }
}

TEST_F(CanvasScaling, SortingLayerNamesAndIds) {
    const int top = SortingLayer::Add("Top");
    Canvas* c = MakeCanvas("c");
    c->SetSortingLayerName("Top");
    EXPECT_EQ(c->SortingLayerId(), top);
    c->SetSortingLayerId(0);
    EXPECT_EQ(c->SortingLayerName(), "Default");
    // Adding a name that exists returns its id and creates no second layer.
    EXPECT_EQ(SortingLayer::Add("Top"), top);
    // Layers are ordered by value, and the added one ranks above the default layer, whose id is 0.
    EXPECT_GT(SortingLayer::Value(top), SortingLayer::Value(0));
}

// UI components on objects that cannot carry them: programmer errors in a template.
struct UiMisuse {
    // Becomes part of the test's name, so it must be unique and contain only letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*run)();
    const char* message;  // a regular expression
};

const UiMisuse kUiMisuses[] = {
    {"CanvasWithoutARectTransform", [] { GameObject::Create("plain")->AddComponent<Canvas>(); },
     "Canvas on 'plain', an object without a RectTransform; create the object with "
     "GameObject::CreateWith<RectTransform>"},
    {"GraphicWithoutARectTransform", [] { GameObject::Create("plain")->AddComponent<Image>(); },
     "Graphic on 'plain', an object without a RectTransform; create the object with "
     "GameObject::CreateWith<RectTransform>"},
    {"SecondGraphic",
     [] {
         GameObject* go = GameObject::CreateWith<RectTransform>("label");
         // The first graphic is allowed; the second one, added next, triggers the message.
         go->AddComponent<Image>();
         go->AddComponent<Text>();
     },
     "a second Graphic on 'label' \\(only the first is drawn\\); put each graphic on its own "
     "child object"},
};

class UiMisuseDeathTest : public UiFixture, public testing::WithParamInterface<UiMisuse> {};

TEST_P(UiMisuseDeathTest, IsFatalUnderTest) {
    // The statement runs in a child process, so the objects it creates do not reach the other
    // tests.
    EXPECT_DEATH(GetParam().run(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiMisuseDeathTest, testing::ValuesIn(kUiMisuses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasScaling, PastTheAssertTheFirstGraphicOfAnObjectStaysTheOneDrawn) {
    // Must be in place before the second graphic is added, as it records the failed assertion and
    // lets execution go on.
    testing_support::ReleaseAsserts asserts;
    GameObject* go = GameObject::CreateWith<RectTransform>("label");
    auto* image = go->AddComponent<Image>();
    go->AddComponent<Text>();
    EXPECT_EQ(RT(go)->UiParts().graphic, image);
    // Exactly one failure: adding the Image raised none and adding the Text raised one.
    EXPECT_EQ(asserts.failures.size(), 1u);
}

}  // namespace
}  // namespace ui_testing
