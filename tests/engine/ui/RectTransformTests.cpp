// Rectangle layout: anchors, pivot, anchored position and size delta against the screen,
// and how the anchored position survives re-parenting, direct writes and parent resizes.
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_testing {
namespace {

// One layout and its expected result on both screens. The name is used twice, as the object's name
// and as the label of a failed check.
struct LayoutCase {
    const char* name;
    // The position is the anchored position, from the anchor point to the pivot. The size is the
    // size delta, which is added to the span between the anchors and so is the full size only when
    // the anchors coincide.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect tall;   // world rectangle on 1080 x 1920
    Rect small;  // world rectangle on 720 x 1280
};

class RectLayout : public UiFixture {};

// The expected numbers follow one rule per axis. The size is the anchor span plus the size delta,
// and the pivot sits at the anchor point plus the position. For "centre offset" on the tall
// screen, x = 540 + 30 - 100 = 470 and y = 960 - 40 - 50 = 870. For "full stretch with margin",
// the width is 1080 - 40 = 1040, centred, so x = 20.
TEST_F(RectLayout, AnchorsAndPivotPlaceRectanglesAtBothScreenSizes) {
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100},
         {260, 590, 200, 100}},
        {"centre offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -40},
         {200, 100},
         {470, 870, 200, 100},
         {290, 550, 200, 100}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {100, 50},
         {20, 1840, 100, 50},
         {20, 1200, 100, 50}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-10, 0},
         {80, 80},
         {990, 920, 80, 80},
         {630, 600, 80, 80}},
        {"pivot bottom-left at centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {540, 960, 100, 100},
         {360, 640, 100, 100}},
        {"full stretch with margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20, 1040, 1880},
         {20, 20, 680, 1240}},
        {"bottom bar",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 10},
         {0, 120},
         {0, 10, 1080, 120},
         {0, 10, 720, 120}},
        {"right half, stretched up",
         {0.5f, 0},
         {1, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {540, 0, 540, 1920},
         {360, 0, 360, 1280}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect(canvas->GetGameObject(), "panel", {0, 0}, {1, 1}, {0.5f, 0.5f},
                                 {0, 0}, {-40, -40});
    // Checks that a rectangle follows its parent and not the screen. The panel's top-right corner
    // is at (1060, 1900), and a 50 x 50 badge hanging from it by its own top-right corner starts
    // at (1010, 1850).
    GameObject* badge = MakeRect(panel, "badge", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    std::vector<GameObject*> objects;
    for (const auto& c : cases) {
        // Objects are stored in the order of the cases, because the loops below pair objects[i]
        // with cases[i].
        objects.push_back(MakeRect(canvas->GetGameObject(), c.name, c.anchorMin, c.anchorMax,
                                   c.pivot, c.position, c.size));
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        ExpectRect(RT(objects[i])->WorldRect(), cases[i].tall, cases[i].name);
    ExpectRect(RT(badge)->WorldRect(), {1010, 1850, 50, 50}, "badge in a stretched panel");

    // The same objects are laid out again for the smaller screen; nothing is created anew or set
    // again. This shows that the rectangles come from the anchors and not from stored world
    // positions.
    engine::Screen::SetResolution(720, 1280);
    ui.Build();
    for (size_t i = 0; i < std::size(cases); ++i)
        ExpectRect(RT(objects[i])->WorldRect(), cases[i].small, cases[i].name);
    ExpectRect(RT(badge)->WorldRect(), {650, 1210, 50, 50}, "badge in a stretched panel");
    // Layout properties are what was set, whatever the screen.
    EXPECT_EQ(RT(objects[2])->AnchoredPosition(), Vec2(20, -30));
    EXPECT_EQ(RT(objects[5])->SizeDelta(), Vec2(-40, -40));
}

TEST_F(RectLayout, OffsetsAndSizeWithCurrentAnchors) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* go =
        MakeRect(canvas->GetGameObject(), "r", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* rt = RT(go);
    // With stretched anchors, the minimum offset moves the lower-left corner from its anchor and
    // the maximum offset moves the upper-right one. The rectangle therefore runs from (10, 20) to
    // (1050, 1880).
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->WorldRect(), {10, 20, 1080 - 40, 1920 - 60}, "inset");
    EXPECT_EQ(rt->OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), Vec2(-30, -40));
    // The anchors stay stretched across the full 1080, so reaching a width of 500 needs a negative
    // size delta of 500 - 1080 = -580.
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, 500);
    EXPECT_FLOAT_EQ(rt->GetRect().width, 500);
    EXPECT_FLOAT_EQ(rt->SizeDelta().x, 500 - 1080);
}

TEST_F(RectLayout, ChangingPivotOrAnchorsKeepsTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = RT(MakeRect(canvas->GetGameObject(), "r", {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {10, 10}, {100, 100}));
    // The anchored position stays at (10, 10) but now places the lower-left corner instead of the
    // centre. The rectangle moves to 540 + 10 = 550 and 960 + 10 = 970.
    rt->SetPivot({0, 0});
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(10, 10));
    ExpectRect(rt->WorldRect(), {550, 970, 100, 100}, "pivot moved to the corner");
    // The same (10, 10) is now measured from the canvas's lower-left corner, so the rectangle
    // jumps there.
    rt->SetAnchors({0, 0}, {0, 0});
    ExpectRect(rt->WorldRect(), {10, 10, 100, 100}, "anchored to the bottom-left");
}

TEST_F(RectLayout, DirectLocalWritesBecomeTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = RT(
        MakeRect(canvas->GetGameObject(), "r", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}));
    // Through the plain transform: a tween moving the world position, say.
    rt->SetPosition({300, 400, 0});
    // The anchors are at the canvas's lower-left corner, which is the screen's origin, so the
    // anchored position and the world position have the same numbers.
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(300, 400));
    // ... and the parent's next resize keeps that anchored position.
    engine::Screen::SetResolution(720, 1280);
    ui.Build();
    EXPECT_EQ(rt->ScreenPosition(), Vec2(300, 400));
}

TEST_F(RectLayout, ReparentingKeepsAnchoredPositionOrWorldPose) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* root = canvas->GetGameObject();
    // A template root built on its own, then placed under the canvas (as Instantiate does).
    GameObject* page = MakeRect(nullptr, "page", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 100});
    // With false, the anchored position is kept and the world position follows from the new
    // parent. The top edge is 20 below the canvas's top, so the bottom is at 1920 - 20 - 100 =
    // 1800.
    page->SetParent(root, false);
    ExpectRect(RT(page)->WorldRect(), {20, 1920 - 20 - 100, 200, 100},
               "kept its anchored position");
    EXPECT_EQ(RT(page)->AnchoredPosition(), Vec2(20, -20));

    GameObject* holder = MakeRect(root, "holder", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {300, 300});
    // A copy, taken before the move, since the page's own rectangle is recalculated under the new
    // parent.
    const Rect before = RT(page)->WorldRect();
    page->SetParent(holder, true);
    ExpectRect(RT(page)->WorldRect(), before, "kept its world pose");
    // Its anchored position is now relative to the holder's top-left corner (780, 300).
    EXPECT_NEAR(RT(page)->AnchoredPosition().x, 20 - 780, 1e-3);
    // The page's pivot is its top-left corner at (20, 1900). The holder spans 780 to 1080 across
    // and 0 to 300 up, which leaves (-760, 1600) from its top-left corner.
    EXPECT_NEAR(RT(page)->AnchoredPosition().y, 1900 - 300, 1e-3);
}

TEST_F(RectLayout, OnlyObjectsMadeWithARectangleHaveOne) {
    GameObject* plain = GameObject::Create("plain");
    GameObject* rect = GameObject::CreateWith<RectTransform>("rect", plain);
    // Its parent has a rectangle, but the object is made with plain Create. A rectangle is not
    // passed down to children.
    GameObject* plainUnderRect = GameObject::Create("plain under rect", rect);
    EXPECT_EQ(RectTransform::Of(nullptr), nullptr);
    EXPECT_EQ(RectTransform::Of(plain), nullptr);
    EXPECT_EQ(RectTransform::Of(plainUnderRect), nullptr);
    ASSERT_NE(RectTransform::Of(rect), nullptr);
    // The rectangle is the object's own transform seen through a more specific type, not a second
    // component beside it.
    EXPECT_EQ(static_cast<engine::Transform*>(RectTransform::Of(rect)), rect->GetTransform());
    EXPECT_FALSE(plain->GetTransform()->IsRect());
    EXPECT_TRUE(rect->GetTransform()->IsRect());
}

TEST_F(RectLayout, TemplatesInstantiatedUnderACanvasLandWhereTheirAnchorsSay) {
    // The template is a function that builds a fresh object tree without a parent, so its anchors
    // have no canvas to refer to until the copy is placed.
    engine::Resources::RegisterTemplate("Test/Corner", [] {
        GameObject* go = GameObject::CreateWith<RectTransform>("Corner");
        auto* rt = RectTransform::Of(go);
        rt->SetAnchors({1, 1}, {1, 1});
        rt->SetPivot({1, 1});
        rt->SetSizeDelta({60, 40});
        rt->SetAnchoredPosition({-5, -5});
        GameObject* child = GameObject::CreateWith<RectTransform>("fill", go);
        RectTransform::Of(child)->SetAnchors({0, 0}, {1, 1});
        RectTransform::Of(child)->SetSizeDelta({0, 0});
        return go;
    });
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* copy = engine::Instantiate("Test/Corner", canvas->GetGameObject());
    ASSERT_NE(copy, nullptr);
    // The top-right corner sits 5 pixels in from the canvas corner, so the copy starts at 1080 - 5
    // - 60 = 1015 and 1920 - 5 - 40 = 1875. The stretched child must fill the same rectangle.
    ExpectRect(RT(copy)->WorldRect(), {1080 - 65, 1920 - 45, 60, 40}, "copy");
    ExpectRect(RT(copy->FindChild("fill"))->WorldRect(), {1080 - 65, 1920 - 45, 60, 40},
               "stretched child");
    // Templates are registered through static calls, not on the fixture, so they are cleared here
    // to keep this one out of other tests.
    engine::Resources::ClearTemplates();
}

TEST_F(RectLayout, ScreenPointToLocalPointFollowsScaleAndRotation) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = RT(MakeRect(canvas->GetGameObject(), "r", {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0, 0}, {200, 100}));
    Vec2 local;
    // Local points are measured from the pivot, here the centre at (540, 960), so (640, 1010)
    // becomes (100, 50). That is the top-right corner, which counts as inside, while one pixel
    // further right does not.
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({640, 1010}, local));
    EXPECT_NEAR(local.x, 100, 1e-3);
    EXPECT_NEAR(local.y, 50, 1e-3);
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 1010}));
    EXPECT_FALSE(rt->ContainsScreenPoint({641, 1010}));

    // At double scale the same screen point is only half as far away in local units: 100 / 2 = 50
    // and 50 / 2 = 25.
    rt->SetLocalScale({2, 2, 1});
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({640, 1010}, local));
    EXPECT_NEAR(local.x, 50, 1e-3);
    EXPECT_NEAR(local.y, 25, 1e-3);

    rt->SetLocalScale({1, 1, 1});
    rt->SetLocalEulerAngles({0, 0, 90});  // a quarter turn anticlockwise
    // After the turn, the local x axis points up the screen. A point 100 above the centre is
    // therefore at local (100, 0), the middle of the former right edge.
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({540, 1060}, local));
    EXPECT_NEAR(local.x, 100, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    EXPECT_TRUE(rt->ContainsScreenPoint({540, 1060}));
    EXPECT_FALSE(rt->ContainsScreenPoint({640, 960}));  // outside the turned rectangle

    // The rectangle's plane now lies along the viewing direction, so a screen point has no single
    // matching point on it. The call must report failure even at the pivot.
    rt->SetLocalEulerAngles({0, 90, 0});  // edge-on to the screen
    EXPECT_FALSE(rt->ScreenPointToLocalPoint({540, 960}, local));
}

}  // namespace
}  // namespace ui_testing
