// Layout groups: rows, columns and grids inside their rectangle, with padding, spacing,
// alignment, size control and expansion; inactive and ignored children stay out.
#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_testing {
namespace {

// The box covers x 100 to 600 and y 100 to 400 on screen, with y pointing up. Expected positions
// in the tests are worked out from these edges, so the top of the box is at y = 400.
class Layout : public UiFixture {
protected:
    Layout() {
        canvas = MakeCanvas("Canvas");
        // A 500 x 300 container with its bottom-left corner at (100, 100).
        box = MakeRect(canvas->GetGameObject(), "box", {0, 0}, {0, 0}, {0, 0}, {100, 100},
                       {500, 300});
    }
    // Makes n children centred in the box. The order of creation is the sibling order the groups
    // lay out, and a child that a group leaves alone stays in the centre.
    std::vector<GameObject*> Children(int n, Vec2 size) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(MakeRect(box, "c" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0.5f, 0.5f}, {0, 0}, size));
        }
        return out;
    }
    Canvas* canvas;
    GameObject* box;
};

// One group setup and where its three children must end up.
struct RowCase {
    const char* name;
    TextAnchor alignment;
    bool controlWidth, expandWidth;
    float x[3];  // left edges, screen pixels
    float width[3];
    float y;  // bottom edge of every child
};

// Padding leaves an inner area of 480 x 280, from (110, 110) to (590, 390). The row takes 3 * 100
// + 2 * 10 = 320, so 160 is to spare: none of it goes before the row when aligned left, 80 when
// centred and 160 when aligned right. Vertically a child starts at 390 - 50 = 340 at the top, 110
// at the bottom, or 110 + (280 - 50) / 2 = 225 in the middle.
TEST_F(Layout, HorizontalRowsByAlignmentControlAndExpansion) {
    // Three 100 x 50 children, padding 10 all round, spacing 10.
    const RowCase cases[] = {
        {"upper left", TextAnchor::UpperLeft, false, false, {110, 220, 330}, {100, 100, 100}, 340},
        {"middle centre",
         TextAnchor::MiddleCenter,
         false,
         false,
         {190, 300, 410},
         {100, 100, 100},
         225},
        {"lower right",
         TextAnchor::LowerRight,
         false,
         false,
         {270, 380, 490},
         {100, 100, 100},
         110},
        // Slots widen to share the spare 160 px (153.3 each); children sit at the slot's start
        // when aligned left, in its middle when centred.
        {"expanded slots",
         TextAnchor::UpperLeft,
         false,
         true,
         {110, 273.333f, 436.667f},
         {100, 100, 100},
         340},
        {"expanded slots, centred",
         TextAnchor::UpperCenter,
         false,
         true,
         {136.667f, 300, 463.333f},
         {100, 100, 100},
         340},
        // Controlled widths: the children themselves share the inner width.
        {"controlled and expanded",
         TextAnchor::UpperLeft,
         true,
         true,
         {110, 273.333f, 436.667f},
         {153.333f, 153.333f, 153.333f},
         340},
    };
    auto kids = Children(3, {100, 50});
    auto* row = box->AddComponent<HorizontalLayoutGroup>();
    row->SetPadding({10, 10, 10, 10});
    row->SetSpacing(10);
    row->SetChildForceExpandHeight(false);
    for (const auto& c : cases) {
        row->SetChildAlignment(c.alignment);
        row->SetChildControlWidth(c.controlWidth);
        row->SetChildForceExpandWidth(c.expandWidth);
        // A group that controls widths overwrites the children's sizes, so they are set back
        // before each case. Otherwise a case's result could depend on the one before it.
        for (auto* k : kids) RT(k)->SetSizeDelta({100, 50});
        ui.Build();
        for (int i = 0; i < 3; ++i) {
            const Rect r = RT(kids[i])->WorldRect();
            EXPECT_NEAR(r.x, c.x[i], 1e-3) << c.name << " child " << i;
            EXPECT_NEAR(r.width, c.width[i], 1e-3) << c.name << " child " << i;
            EXPECT_NEAR(r.y, c.y, 1e-3) << c.name << " child " << i;
        }
    }
}

// Skipped children leave no gap. The first child's bottom edge is at 400 - 20 - 40 = 340, and the
// next one laid out is kids[3], directly below at 340 - 5 - 40 = 295. Each is centred at x = 100 +
// (500 - 200) / 2 = 250.
TEST_F(Layout, VerticalColumnTopDownSkippingInactiveAndIgnoredChildren) {
    auto kids = Children(4, {200, 40});
    kids[1]->SetActive(false);
    kids[2]->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto* column = box->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(5);
    // The 20 is the top padding, as the first child's position below shows.
    column->SetPadding({0, 0, 20, 0});
    column->SetChildForceExpandHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildAlignment(TextAnchor::UpperCenter);
    ui.Build();
    ExpectRect(RT(kids[0])->WorldRect(), {250, 400 - 20 - 40, 200, 40}, "first");
    ExpectRect(RT(kids[3])->WorldRect(), {250, 400 - 20 - 40 - 5 - 40, 200, 40}, "second laid out");
    ExpectRect(RT(kids[2])->WorldRect(), {250, 230, 200, 40}, "ignored stays centred");

    // Three children now take part, in the order 3, 1, 0 from the top. The reactivated one fills
    // the middle place at 295, which pushes the first child down to 295 - 5 - 40 = 250. The
    // ignored child still takes no place.
    kids[1]->SetActive(true);
    column->SetReverseArrangement(true);
    ui.Build();
    ExpectRect(RT(kids[3])->WorldRect(), {250, 340, 200, 40}, "reversed: last on top");
    ExpectRect(RT(kids[0])->WorldRect(), {250, 250, 200, 40}, "reversed: first below");
}

// The group sets the sizes here, so the children's own 10 x 10 no longer matters. The first takes
// its preferred 120 and, with no flexible width, does not grow. The second receives what remains,
// 500 - 120 = 380, well above its minimum of 50.
TEST_F(Layout, ControlledSizesHonourLayoutElements) {
    auto kids = Children(2, {10, 10});
    auto* fixed = kids[0]->AddComponent<LayoutElement>();
    fixed->SetPreferredWidth(120);
    fixed->SetFlexibleWidth(0);
    auto* grow = kids[1]->AddComponent<LayoutElement>();
    grow->SetMinWidth(50);
    grow->SetFlexibleWidth(1);
    auto* row = box->AddComponent<HorizontalLayoutGroup>();
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);
    // Switched off so that the flexible widths alone decide who gets the spare space.
    row->SetChildForceExpandWidth(false);
    ui.Build();
    ExpectRect(RT(kids[0])->WorldRect(), {100, 100, 120, 300}, "preferred width, full height");
    ExpectRect(RT(kids[1])->WorldRect(), {220, 100, 380, 300}, "takes the rest");
}

// One grid setup and the places of its five cells, listed in the order of the children. Here y
// counts downwards from the top of the box, unlike the screen coordinates.
struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::StartAxis axis;
    Vec2 topLeft[5];  // (left, top) of each cell relative to the box's top-left, in pixels
};

// In the flexible case the column count comes from the width: four columns need 4 * 100 + 3 * 10 =
// 430, while five would need 540 and do not fit into 500. The fifth cell therefore starts a second
// row at 80 + 10 = 90. With the vertical axis the cells run down a column before moving to the
// next.
TEST_F(Layout, GridFillsCellsFromTheStartCorner) {
    using G = GridLayoutGroup;
    // Cells 100 x 80, spacing 10 x 10, in the 500 x 300 box: four columns fit.
    const GridCase cases[] = {
        {"flexible",
         G::Constraint::Flexible,
         0,
         G::Corner::UpperLeft,
         G::StartAxis::Horizontal,
         {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {0, 90}}},
        {"two columns",
         G::Constraint::FixedColumnCount,
         2,
         G::Corner::UpperLeft,
         G::StartAxis::Horizontal,
         {{0, 0}, {110, 0}, {0, 90}, {110, 90}, {0, 180}}},
        {"two rows, vertical",
         G::Constraint::FixedRowCount,
         2,
         G::Corner::UpperLeft,
         G::StartAxis::Vertical,
         {{0, 0}, {0, 90}, {110, 0}, {110, 90}, {220, 0}}},
        {"from the upper right",
         G::Constraint::FixedColumnCount,
         2,
         G::Corner::UpperRight,
         G::StartAxis::Horizontal,
         {{110, 0}, {0, 0}, {110, 90}, {0, 90}, {110, 180}}},
    };
    auto kids = Children(5, {10, 10});
    auto* grid = box->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 80});
    grid->SetSpacing({10, 10});
    for (const auto& c : cases) {
        grid->SetConstraint(c.constraint);
        // The flexible case has no count to set, so its 0 is not passed on.
        if (c.count) grid->SetConstraintCount(c.count);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        ui.Build();
        for (int i = 0; i < 5; ++i) {
            const Rect r = RT(kids[i])->WorldRect();
            // Turns screen positions into the table's coordinates: 100 is the box's left edge and
            // 400 its top. In the upper-right case the first cell is at 110, not at the far right
            // of the box, because the start corner changes the order within the two-column block
            // and the block itself stays at the left.
            EXPECT_NEAR(r.x - 100, c.topLeft[i].x, 1e-3) << c.name << " cell " << i;
            EXPECT_NEAR(400 - (r.y + r.height), c.topLeft[i].y, 1e-3) << c.name << " cell " << i;
            EXPECT_NEAR(r.width, 100, 1e-3);
            EXPECT_NEAR(r.height, 80, 1e-3);
        }
    }
}

// Five columns would fit, but the block is measured by the two cells in use, 200 x 100. It
// therefore starts at x = 100 + (500 - 200) / 2 = 250 and y = 100 + (300 - 100) / 2 = 200.
// Measuring all five columns would leave the cells at the left edge.
TEST_F(Layout, GridCentresItsBlockWhenAligned) {
    auto kids = Children(2, {10, 10});
    auto* grid = box->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetChildAlignment(TextAnchor::MiddleCenter);
    ui.Build();
    ExpectRect(RT(kids[0])->WorldRect(), {250, 200, 100, 100}, "left cell");
    ExpectRect(RT(kids[1])->WorldRect(), {350, 200, 100, 100}, "right cell");
}

// Everything must be settled by a single build. The column first stretches the row from 10 x 10 to
// the full 500 x 300, and only then can the row split its width into 250 and 250. Laying out the
// row first would share out its old width of 10 and be right only one build later.
TEST_F(Layout, NestedGroupsLayOutParentsFirst) {
    auto* column = box->AddComponent<VerticalLayoutGroup>();
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    GameObject* rowGo =
        MakeRect(box, "row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* row = rowGo->AddComponent<HorizontalLayoutGroup>();
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);
    GameObject* a =
        MakeRect(rowGo, "a", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    GameObject* b =
        MakeRect(rowGo, "b", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    ui.Build();
    ExpectRect(RT(rowGo)->WorldRect(), {100, 100, 500, 300}, "row fills the column");
    ExpectRect(RT(a)->WorldRect(), {100, 100, 250, 300}, "left half in the same frame");
    ExpectRect(RT(b)->WorldRect(), {350, 100, 250, 300}, "right half");
}

}  // namespace
}  // namespace ui_testing
