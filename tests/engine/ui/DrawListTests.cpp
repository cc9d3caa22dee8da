// The draw list: what reaches the renderer, in which order, with which colour, size and
// clip; built once a frame after LateUpdate.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_testing {
namespace {

class DrawListBuild : public UiFixture {
protected:
    // Builds a fresh list and returns the ids of its items in drawing order, the first being the
    // furthest back.
    std::vector<std::uint32_t> Sources() {
        std::vector<std::uint32_t> ids;
        for (const auto& item : ui.Build().items) ids.push_back(item.sourceId);
        return ids;
    }
};

// The canvases are made in the opposite order to their sorting orders, so creation order cannot
// pass by accident. Within a canvas the walk goes depth first: b1, then its child, then the
// sibling b2.
TEST_F(DrawListBuild, BackToFrontAcrossCanvasesAndSiblings) {
    Canvas* top = MakeCanvas("Top", 2);
    Canvas* bottom = MakeCanvas("Bottom", 1);
    Image* t = MakeFullImage(top->GetGameObject(), "t");
    Image* b1 = MakeFullImage(bottom->GetGameObject(), "b1");
    Image* b1child = MakeFullImage(b1->GetGameObject(), "b1child");
    Image* b2 = MakeFullImage(bottom->GetGameObject(), "b2");
    GameObject* popup =
        MakeRect(bottom->GetGameObject(), "popup", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* popupCanvas = popup->AddComponent<Canvas>();
    // The popup sits inside the bottom canvas, but with its own sorting order of 3 it leaves its
    // parent's place and is drawn after the top canvas, which has order 2.
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(3);
    Image* p = MakeFullImage(popup, "p");
    const std::vector<std::uint32_t> expected{b1->InstanceId(), b1child->InstanceId(),
                                              b2->InstanceId(), t->InstanceId(), p->InstanceId()};
    EXPECT_EQ(Sources(), expected);
    // Reads the list that Sources() has just built, without building again.
    const auto& items = ui.GetDrawList().items;
    EXPECT_EQ(items.back().canvasOrder, 3);
    EXPECT_EQ(items.front().canvasOrder, 1);
}

// A scale factor of 2 turns the 100 x 50 image into 200 x 100 pixels around (540, 960), which
// gives x from 440 to 640 and y from 910 to 1010.
TEST_F(DrawListBuild, QuadGeometryColourAndSpriteFields) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetScaleFactor(2);
    Image* img = MakeImage(canvas->GetGameObject(), "bar", {0, 0}, {100, 50});
    img->SetSprite("ui/bar");
    img->SetColor({1, 0.5f, 0.25f, 0.8f});
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Vertical);
    img->SetFillAmount(0.3f);
    img->SetCornerRadius(10);
    const auto& items = ui.Build().items;
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& q = items[0];
    EXPECT_EQ(q.kind, DrawKind::Quad);
    EXPECT_EQ(q.sprite, "ui/bar");
    // The image's type and its fill method are two settings on the component but reach the
    // renderer as a single value.
    EXPECT_EQ(q.imageType, ImageType::FilledVertical);
    EXPECT_FLOAT_EQ(q.fillAmount, 0.3f);
    // Lengths such as the corner radius have to be scaled along with the corners: 10 units * 2 =
    // 20 pixels. The fill amount is a fraction and passes through unchanged.
    EXPECT_FLOAT_EQ(q.cornerRadius, 20) << "canvas units to pixels";
    EXPECT_EQ(q.color, engine::Color(1, 0.5f, 0.25f, 0.8f));
    // Corners: bottom-left, top-left, top-right, bottom-right, in pixels.
    EXPECT_EQ(q.corners[0], Vec2(440, 910));
    EXPECT_EQ(q.corners[1], Vec2(440, 1010));
    EXPECT_EQ(q.corners[2], Vec2(640, 1010));
    EXPECT_EQ(q.corners[3], Vec2(640, 910));
}

// Corners are the rectangle's points through its world matrix, to the bit, however the
// rectangle is turned, scaled or moved by fractions.
TEST_F(DrawListBuild, CornersAreTheRectangleThroughItsMatrixExactly) {
    struct Pose {
        const char* name;
        engine::Vec3 euler;
        engine::Vec3 scale;
        Vec2 position;
    };
    // Fractional offsets and odd angles are chosen so that rounding matters. The last two poses
    // also tilt or turn the rectangle out of the screen plane and mirror it, and it must still
    // give an item.
    const Pose poses[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0}},
        {"turned", {0, 0, 33.3f}, {1, 1, 1}, {0.37f, -12.9f}},
        {"scaled and tilted", {10, -20, 71}, {1.7f, 0.3f, 2}, {101.1f, 7.77f}},
        {"mirrored", {0, 180, -5}, {-1, 1.25f, 1}, {-3.3f, 0.01f}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(canvas->GetGameObject(), "i", {0, 0}, {123.4f, 56.7f});
    RectTransform* rt = RT(image->GetGameObject());
    // One image goes through the poses in turn, so each build also has to pick up the transform
    // changed since the last one.
    for (const Pose& pose : poses) {
        rt->SetLocalEulerAngles(pose.euler);
        rt->SetLocalScale(pose.scale);
        rt->SetAnchoredPosition(pose.position);
        const DrawList& list = ui.Build();
        ASSERT_EQ(list.items.size(), 1u) << pose.name;
        const engine::Mat4& m = rt->LocalToWorldMatrix();
        const Rect r = rt->GetRect();
        // Same corner order as in the list: bottom-left, top-left, top-right, bottom-right. The
        // comparison below is exact, so a build that reached the corners another way, say by
        // adding edge vectors to the first corner, could differ in the last bit and fail.
        const Vec2 expected[4] = {
            Vec2(m * engine::Vec4(r.x, r.y, 0, 1)),
            Vec2(m * engine::Vec4(r.x, r.y + r.height, 0, 1)),
            Vec2(m * engine::Vec4(r.x + r.width, r.y + r.height, 0, 1)),
            Vec2(m * engine::Vec4(r.x + r.width, r.y, 0, 1)),
        };
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(list.items[0].corners[k], expected[k]) << pose.name << " corner " << k;
        }
    }
}

// Alpha is a product along the parent chain: image 0.8 * inner group 0.5 * outer group 0.5 = 0.2.
TEST_F(DrawListBuild, GroupAlphaMultipliesAndInvisibleItemsAreLeftOut) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* page =
        MakeRect(canvas->GetGameObject(), "page", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* outer = page->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    Image* img = MakeFullImage(page, "img");
    img->SetColor(engine::Color(1, 1, 1, 0.8f));
    auto* inner = img->GetGameObject()->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    ASSERT_EQ(ui.Build().items.size(), 1u);
    EXPECT_FLOAT_EQ(ui.GetDrawList().items[0].color.a, 0.2f);
    // The outer group now drops out of the product, leaving 0.8 * 0.5 = 0.4, while the group on
    // the image itself still counts.
    inner->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(ui.Build().items[0].color.a, 0.4f);
    // Parent groups have to count again before the last step, or the outer alpha of 0 would not
    // reach the image and the list would not be empty.
    inner->SetIgnoreParentGroups(false);
    img->SetTint(engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(ui.Build().items[0].color.r, 0.5f) << "the selectable tint multiplies in";
    outer->SetAlpha(0);
    EXPECT_TRUE(ui.Build().items.empty());
}

// Font size is scaled to pixels like any length, 40 * 1.5 = 60. The string itself, sprite tag
// included, is handed on as it was set.
TEST_F(DrawListBuild, TextRunsCarryPixelSizeAndViewTheComponentsText) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetScaleFactor(1.5f);
    auto* text =
        MakeRect(canvas->GetGameObject(), "caption", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 80})
            ->AddComponent<Text>();
    text->SetText("关卡 12 <sprite=3>");
    text->SetFontSize(40);
    text->SetBold(true);
    text->SetAlignment(TextAnchor::UpperLeft);
    text->SetWrap(false);
    const auto& items = ui.Build().items;
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& t = items[0];
    EXPECT_EQ(t.kind, DrawKind::Text);
    EXPECT_EQ(t.text, "关卡 12 <sprite=3>");
    // The item points into the component's own string, so it is good only until that text changes.
    // Below, the text is changed and the list rebuilt before any item is read again.
    EXPECT_EQ(t.text.data(), text->GetText().data()) << "a view, not a copy";
    EXPECT_FLOAT_EQ(t.fontSize, 60);
    EXPECT_EQ(t.fontStyle, FontStyle::Bold);
    EXPECT_EQ(t.alignment, TextAnchor::UpperLeft);
    EXPECT_FALSE(t.wrap);
    EXPECT_EQ(t.spriteAsset, "emoji");
    // The caption hangs 20 units below the top edge of the screen, which is 20 * 1.5 = 30 pixels
    // below 1920.
    EXPECT_NEAR(t.corners[1].y, 1920 - 30, 1e-3);
    // An empty text leaves no item behind, rather than an item with nothing in it.
    text->SetText("");
    EXPECT_TRUE(ui.Build().items.empty());
}

// Nested masks clip to their overlap. The view covers x 100 to 400 and y 100 to 300; the inner one
// starts 200 further right and covers x 300 to 600 and y 100 to 400. What they share is x 300 to
// 400 and y 100 to 300, a clip of 100 x 200.
TEST_F(DrawListBuild, MasksClipTheirDescendants) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* view =
        MakeRect(canvas->GetGameObject(), "view", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 200});
    view->AddComponent<Mask>();
    GameObject* inner = MakeRect(view, "inner", {0, 0}, {0, 0}, {0, 0}, {200, 0}, {300, 300});
    inner->AddComponent<Mask>();
    MakeFullImage(inner, "content");
    const auto& items = ui.Build().items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].clipped);
    EXPECT_FLOAT_EQ(items[0].clip.x, 300);
    EXPECT_FLOAT_EQ(items[0].clip.y, 100);
    EXPECT_FLOAT_EQ(items[0].clip.width, 100);
    EXPECT_FLOAT_EQ(items[0].clip.height, 200);
}

TEST_F(DrawListBuild, DisabledCanvasesAndInactiveObjectsDrawNothing) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeFullImage(canvas->GetGameObject(), "img");
    EXPECT_EQ(ui.Build().items.size(), 1u);
    canvas->SetEnabled(false);
    EXPECT_TRUE(ui.Build().items.empty());
    // The canvas is enabled again first, so the next empty list can be put down to the inactive
    // object alone.
    canvas->SetEnabled(true);
    canvas->GetGameObject()->SetActive(false);
    EXPECT_TRUE(ui.Build().items.empty());
}

// Changes colour in LateUpdate: the same frame's list must show it.
class LateTinter : public engine::Component {
public:
    // Must be set before the first frame runs, since LateUpdate uses it without a check.
    Image* image = nullptr;
    float alpha = 0.25f;

protected:
    void LateUpdate() override { image->SetAlpha(alpha); }
};

// The list is read after the step without an explicit build. An alpha of 0.25 can be in it only if
// the frame loop built it after the component's LateUpdate had run.
TEST_F(DrawListBuild, TheFrameLoopRebuildsAfterLateUpdate) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeFullImage(canvas->GetGameObject(), "img");
    auto* tinter = canvas->GetGameObject()->AddComponent<LateTinter>();
    tinter->image = img;
    Step();
    ASSERT_EQ(ui.GetDrawList().items.size(), 1u);
    EXPECT_FLOAT_EQ(ui.GetDrawList().items[0].color.a, 0.25f);
    EXPECT_EQ(UISystem::Current(), &ui);
}

// Each frame gets its own alpha, 0.1 to 0.6, so a list left over from an earlier frame gives
// itself away by its colour. Six frames at one build in three must give two fresh lists, three
// frames apart; which frame comes first is left open.
TEST_F(DrawListBuild, OneFrameInNRebuildsTheListWhenOnlyThoseAreRendered) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeFullImage(canvas->GetGameObject(), "img");
    ui.SetListEvery(3);
    int rebuilt = 0;
    std::vector<int> freshFrames;
    for (int i = 0; i < 6; ++i) {
        const float alpha = 0.1f * static_cast<float>(i + 1);
        img->SetColor(engine::Color(1, 1, 1, alpha));
        Step();
        const auto& items = ui.GetDrawList().items;
        // The list may still be empty before the first build. The exact comparison works because
        // no group or tint changes the alpha on its way into the list.
        if (!items.empty() && items[0].color.a == alpha) freshFrames.push_back(i);
    }
    rebuilt = static_cast<int>(freshFrames.size());
    ASSERT_EQ(rebuilt, 2);
    EXPECT_EQ(freshFrames[1] - freshFrames[0], 3);
    EXPECT_EQ(rebuilt, 2);
    EXPECT_EQ(ui.Build().items[0].color.a, 0.6f) << "an explicit build always rebuilds";
}

// With 0 the frame loop builds no list at all, so GetDrawList() stays empty frame after frame
// while the UI itself keeps running.
TEST_F(DrawListBuild, ListingNeverBuildsNoListUntilAskedTo) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeFullImage(canvas->GetGameObject(), "img");
    ui.SetListEvery(0);
    for (int i = 0; i < 4; ++i) {
        Step();
        EXPECT_FALSE(ui.ListsThisFrame());
        EXPECT_TRUE(ui.GetDrawList().items.empty()) << "frame " << i;
    }
    img->SetColor(engine::Color(1, 1, 1, 0.5f));
    // An explicit build works in this mode too, and it picks up the colour set after the last
    // step.
    ASSERT_EQ(ui.Build().items.size(), 1u) << "the last frame is built on request";
    EXPECT_EQ(ui.GetDrawList().items[0].color.a, 0.5f);
}

}  // namespace
}  // namespace ui_testing
