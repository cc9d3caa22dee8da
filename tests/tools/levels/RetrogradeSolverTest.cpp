// The retrograde table against hand-made boards with known answers, and against the forward
// solver on many layouts: the two searches are independent judges of each other.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tools/levels/LayoutSearch.h"
#include "tools/levels/RetrogradeSolver.h"
#include "tools/levels/Solver.h"

namespace levels {
namespace {

std::unique_ptr<LevelDatabase> Catalogues() {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    return LevelDatabase::Load();
}

LaneCar Car(int angle, int lane0, glm::ivec2 size = {1, 2}) {
    LaneCar c;
    c.kind = size == glm::ivec2{1, 2} ? 0 : size == glm::ivec2{1, 3} ? 1 : size.y == 4 ? 2 : 3;
    c.size = size;
    c.angle = angle;
    c.lane0 = lane0;
    return c;
}

LayoutStopper Cone(int x, int y) {
    return {0, {1, 1}, {x, y, x + 1, y + 1}, 0};
}

// Four cars in a pinwheel, each capped by a cone at one end and blocked by the next car at the
// other; one car must first slide into the free centre.
//   .#....
//   .A....
//   .A.BB#
//   #CC.D.
//   ....D.
//   ....#.
LaneLayout Pinwheel(BoardState& s) {
    LaneLayout l;
    l.width = l.height = 6;
    l.stoppers = {Cone(1, 0), Cone(5, 2), Cone(0, 3), Cone(4, 5)};
    l.cars = {Car(0, 1), Car(90, 2), Car(270, 3), Car(180, 4)};
    s = {};
    s.Set(0, 1);
    s.Set(1, 3);
    s.Set(2, 1);
    s.Set(3, 3);
    return l;
}

TEST(RetrogradeSolver, KnownDistancesOnAPinwheel) {
    BoardState s;
    const LaneLayout l = Pinwheel(s);
    RetrogradeSolver r;
    ASSERT_TRUE(r.Run(l));
    EXPECT_EQ(r.Distance(s), 5) << "four exits and one slide into the centre";
    BoardState empty;
    for (int i = 0; i < 4; ++i) empty.Set(i, BoardState::GONE);
    EXPECT_EQ(r.Distance(empty), 0);
    BoardState oneLeft = empty;
    oneLeft.Set(0, 3);  // car A alone, rows 3-4: leaves downwards
    EXPECT_EQ(r.Distance(oneLeft), 1);
    std::vector<BoardState> deepest;
    EXPECT_EQ(r.Deepest(&deepest), 5);
    EXPECT_NE(std::find(deepest.begin(), deepest.end(), s), deepest.end());
}

TEST(RetrogradeSolver, ACarShutInForEverIsInNoStateOfTheTable) {
    // Column 2 is capped at both ends: the car in it can never leave, so no state with it there
    // can be emptied and the layout has no full state.
    LaneLayout l;
    l.width = l.height = 6;
    l.stoppers = {Cone(2, 0), Cone(2, 5)};
    l.cars = {Car(0, 2), Car(90, 4)};
    RetrogradeSolver r;
    ASSERT_TRUE(r.Run(l));
    BoardState s;
    s.Set(0, 2);
    s.Set(1, 0);
    EXPECT_EQ(r.Distance(s), -1);
    EXPECT_EQ(r.Deepest(), -1);
    s.Set(0, BoardState::GONE);
    EXPECT_EQ(r.Distance(s), 1);
}

TEST(RetrogradeSolver, GivesUpALayoutPastItsCap) {
    BoardState s;
    const LaneLayout l = Pinwheel(s);
    RetrogradeSolver small(50);
    EXPECT_FALSE(small.Run(l));
    RetrogradeSolver enough(10'000);
    EXPECT_TRUE(enough.Run(l));
}

TEST(RetrogradeSolver, TrapsAreTheSwipesThatCostTwoMoreOrLeadNowhere) {
    BoardState s;
    const LaneLayout l = Pinwheel(s);
    RetrogradeSolver r;
    ASSERT_TRUE(r.Run(l));
    const Board board = l.ToBoard(s);
    // Judged one by one with the forward solver.
    Solver forward;
    int expected = 0;
    for (const Move& m : board.Moves(s)) {
        BoardState t = s;
        board.Apply(t, m);
        const SolveResult after = forward.SolveFrom(board, t, {});
        expected += after.status != SolveStatus::Solved || 1 + after.fewestSwipes >= 5 + 2;
    }
    EXPECT_EQ(r.Traps(board, s), expected);
}

// Every state the forward solver is asked about gets the same answer from the table: the
// layout search's own placements (rings among them, so deep states are met) and states
// taken from the table itself.
TEST(RetrogradeSolver, AgreesWithTheForwardSolverOnManyLayouts) {
    const auto db = Catalogues();
    LayoutSearch search(*db, 11);
    LayoutGoal goal;
    goal.minCars = 4;
    goal.maxCars = 9;
    goal.sizes = {{6, 6}, {6, 7}, {7, 7}};
    RetrogradeSolver r(60'000);
    Solver forward;
    int compared = 0, deep = 0, dead = 0;
    for (int k = 0; k < 160; ++k) {
        BoardState start;
        LaneLayout l = search.RandomLayout(goal, &start);
        // Mixed in: a few mutations away, where the search spends its time.
        for (int m = 0; m < k % 5; ++m) l = search.Mutate(l, start, goal);
        if (!r.Run(l)) continue;
        std::vector<BoardState> states{start};
        std::vector<BoardState> deepest;
        if (r.Deepest(&deepest) >= 0) states.push_back(deepest.front());
        const Board board = l.ToBoard(start);
        for (const BoardState& s : states) {
            const SolveResult f = forward.SolveFrom(board, s, {});
            ASSERT_NE(f.status, SolveStatus::Unknown);
            const int want = f.status == SolveStatus::Solved ? f.fewestSwipes : -1;
            ASSERT_EQ(r.Distance(s), want) << board.Render(s);
            ++compared;
            deep += want > board.CarCount();
            dead += want < 0;
        }
    }
    // The comparison is only worth something if it met both deep and dead boards.
    EXPECT_GT(compared, 100);
    EXPECT_GT(deep, 0);
    EXPECT_GT(dead, 0);
}

TEST(RetrogradeSolver, AgreesWithPlainBreadthFirstSearchOnSmallBoards) {
    const auto db = Catalogues();
    LayoutSearch search(*db, 5);
    LayoutGoal goal;
    goal.minCars = 3;
    goal.maxCars = 6;
    goal.sizes = {{5, 5}, {6, 5}};
    goal.minRings = goal.maxRings = 0;
    RetrogradeSolver r(100'000);
    Solver plain;
    for (int k = 0; k < 40; ++k) {
        BoardState start;
        const LaneLayout l = search.RandomLayout(goal, &start);
        if (!r.Run(l)) continue;
        const SolveResult p = plain.SolvePlain(l.ToBoard(start));
        ASSERT_NE(p.status, SolveStatus::Unknown);
        EXPECT_EQ(r.Distance(start), p.status == SolveStatus::Solved ? p.fewestSwipes : -1)
            << l.ToBoard(start).Render(start);
    }
}

TEST(LaneLayout, BoardsAndLevelsPutEveryCarOnItsLaneCells) {
    const auto db = Catalogues();
    LaneLayout l;
    l.width = 8;
    l.height = 7;
    l.cars = {Car(0, 1), Car(90, 2, {1, 3}), Car(180, 5, {2, 3}), Car(270, 0, {1, 4})};
    l.stoppers = {Cone(0, 0), {2, {1, 2}, {7, 0, 8, 2}, 0}};
    BoardState s;
    s.Set(0, 2);
    s.Set(1, 2);
    s.Set(2, 4);
    s.Set(3, 2);
    const Board b = l.ToBoard(s);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.CarCells(s, i), l.CarCells(i, s.Get(i))) << i;
    const Level level = l.ToLevel(*db, s);
    const auto back = LaneLayout::FromLevel(level);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->second, s);
    ASSERT_EQ(back->first.cars.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back->first.cars[static_cast<size_t>(i)].kind, l.cars[static_cast<size_t>(i)].kind);
        EXPECT_EQ(back->first.CarCells(i, s.Get(i)), l.CarCells(i, s.Get(i)));
    }
    ASSERT_EQ(back->first.stoppers.size(), 2u);
    EXPECT_EQ(back->first.stoppers[1].cells, (CellRect{7, 0, 8, 2}));
}

}  // namespace
}  // namespace levels
