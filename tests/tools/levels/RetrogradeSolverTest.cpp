// The retrograde table against hand-made boards with known answers, and against the forward
// solver on many layouts: the two searches are independent judges of each other.
#include <gtest/gtest.h>

#include <map>
#include <optional>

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

// The pinwheel's cars leave by four different sides (A down, B left, C right, D up): shut any
// one and its car can never get out, so the ring is a dead end; with that car gone the others
// leave one by one.
TEST(RetrogradeSolver, APinwheelAgainstAHedgeIsADeadEnd) {
    struct Case {
        uint8_t closed;
        int carOut;  // the car that leaves by that side
    };
    const Case cases[] = {{side::BOTTOM, 0}, {side::LEFT, 1}, {side::RIGHT, 2}, {side::TOP, 3}};
    for (const Case& c : cases) {
        BoardState s;
        LaneLayout l = Pinwheel(s);
        l.closed = c.closed;
        RetrogradeSolver r;
        ASSERT_TRUE(r.Run(l));
        EXPECT_EQ(r.Distance(s), -1) << ClosedSideNames(c.closed)[0];
        EXPECT_EQ(r.Deepest(), -1) << ClosedSideNames(c.closed)[0];
        // The forward board agrees: the car heading for the hedge stops at it.
        const Board board = l.ToBoard(s);
        EXPECT_EQ(Solver().SolveFrom(board, s, {}).status, SolveStatus::Unsolvable);
        s.Set(c.carOut, BoardState::GONE);
        EXPECT_EQ(r.Distance(s), 3) << ClosedSideNames(c.closed)[0];
        EXPECT_EQ(Solver().SolveFrom(board, s, {}).fewestSwipes, 3);
    }
}

// A yard shut on the left and at the bottom, every answer worked out by hand:
//   AA..      A (row 0) can only leave right, B (column 0) only upwards once A is gone,
//   B...      C (row 3) only right. Swiped left, C stops at the hedge instead of leaving;
//   B...      with C gone, B swiped down stops on the bottom rim and must come back up.
//   .CC.
TEST(RetrogradeSolver, KnownDistancesInAYardShutOnTwoSides) {
    LaneLayout l;
    l.width = l.height = 4;
    l.closed = side::LEFT | side::BOTTOM;
    l.cars = {Car(270, 0), Car(0, 0), Car(90, 3)};
    BoardState s;
    s.Set(0, 0);  // A: columns 0-1
    s.Set(1, 1);  // B: rows 1-2
    s.Set(2, 1);  // C: columns 1-2
    auto with = [&](std::initializer_list<std::pair<int, int>> changes) {
        BoardState t = s;
        for (auto [car, pos] : changes) t.Set(car, pos);
        return t;
    };
    const int G = BoardState::GONE;
    struct Case {
        const char* what;
        BoardState state;
        int fewest;
    };
    const Case cases[] = {
        {"the start", s, 3},
        {"C against the hedge", with({{2, 0}}), 3},
        {"C gone, B on the bottom rim", with({{2, G}, {1, 2}}), 2},
        {"A alone at the right", with({{0, 2}, {1, G}, {2, G}}), 1},
        {"B alone on the rim", with({{0, G}, {1, 2}, {2, G}}), 1},
        // Against the hedge at columns 0-1 with C under column 0... C there and B on row 3
        // cannot both be; C at column 0 with B above is fine and still three.
        {"C at the hedge, A at the right", with({{0, 2}, {2, 0}}), 3},
    };
    RetrogradeSolver r;
    ASSERT_TRUE(r.Run(l));
    const Board board = l.ToBoard(s);
    for (const Case& c : cases) {
        EXPECT_EQ(r.Distance(c.state), c.fewest) << c.what;
        EXPECT_EQ(Solver().SolveFrom(board, c.state, {}).fewestSwipes, c.fewest) << c.what;
    }
    // The swipes the hedge turns into stops: C left, and B down once C is gone.
    BoardState t = s;
    ASSERT_TRUE(board.Apply(t, {2, board.DirectionOf(2, TutorialInfo::SwipeDirection::Left).value()}));
    EXPECT_EQ(t.Get(2), 0) << "C stops at the hedge";
    t = with({{2, G}});
    ASSERT_TRUE(board.Apply(t, {1, board.DirectionOf(1, TutorialInfo::SwipeDirection::Down).value()}));
    EXPECT_EQ(t.Get(1), 2) << "B stops on the bottom rim";
    // Open on every side, B leaves downwards once C is out of its way: the same three.
    l.closed = 0;
    ASSERT_TRUE(r.Run(l));
    EXPECT_EQ(r.Distance(with({{2, G}, {1, 2}})), 2);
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

TEST(RetrogradeSolver, StatesOneShortOfTheDeepestAreGivenApart) {
    BoardState s;
    const LaneLayout l = Pinwheel(s);
    RetrogradeSolver r;
    ASSERT_TRUE(r.Run(l));
    std::vector<BoardState> deepest, near;
    ASSERT_EQ(r.DeepestRepositioning(4, &deepest, &near), 1);
    EXPECT_NE(std::find(deepest.begin(), deepest.end(), s), deepest.end());
    ASSERT_FALSE(near.empty());
    for (const BoardState& n : near) {
        for (int i = 0; i < 4; ++i) ASSERT_NE(n.Get(i), BoardState::GONE) << "fewer cars than asked";
        EXPECT_EQ(r.Distance(n), 4) << "one swipe per car, none aside";
        EXPECT_EQ(std::find(deepest.begin(), deepest.end(), n), deepest.end());
    }
    // The same two sets asked for by distance.
    auto sorted = [](std::vector<BoardState> v) {
        std::sort(v.begin(), v.end(), [](const BoardState& a, const BoardState& b) { return a.words < b.words; });
        return v;
    };
    EXPECT_EQ(sorted(r.FullStatesAt(5)), sorted(deepest));
    EXPECT_EQ(sorted(r.FullStatesAt(4)), sorted(near));
    EXPECT_EQ(r.FullStatesAt(4, 2).size(), 2u);
}

// The first trap along the line, checked by the forward solver: the line takes the first swipe
// in move order that keeps the fewest; a position has a trap when a swipe from it costs two
// more or leads to a dead end. States with cars gone (a puzzle of the cars left) included.
TEST(RetrogradeSolver, FirstTrapOnTheLineAsTheForwardSolverSeesIt) {
    const auto db = Catalogues();
    LayoutSearch search(*db, 23);
    LayoutGoal goal;
    goal.minCars = 5;
    goal.maxCars = 8;
    goal.sizes = {{6, 6}, {7, 7}};
    goal.minRings = 1;
    goal.maxRings = 2;
    RetrogradeSolver r(60'000);
    Solver forward;
    auto fewest = [&](const Board& b, const BoardState& s) {
        const SolveResult f = forward.SolveFrom(b, s, {});
        EXPECT_NE(f.status, SolveStatus::Unknown);
        return f.status == SolveStatus::Solved ? f.fewestSwipes : -1;
    };
    std::map<int, int> seen;  // first trap position -> how often
    for (int k = 0; k < 60; ++k) {
        BoardState start;
        LaneLayout l = search.RandomLayout(goal, &start);
        if (!r.Run(l)) continue;
        std::vector<BoardState> deepest, near;
        if (r.DeepestRepositioning(3, &deepest, &near) < 0) continue;
        for (const auto* states : {&deepest, &near}) {
            if (states->empty()) continue;
            const BoardState& full = states->front();
            // The puzzle of the cars present, as the search makes it.
            LaneLayout sub = l;
            sub.cars.clear();
            std::vector<int> carOf;
            BoardState s;
            for (size_t c = 0; c < l.cars.size(); ++c) {
                if (full.Get(static_cast<int>(c)) == BoardState::GONE) continue;
                s.Set(static_cast<int>(sub.cars.size()), full.Get(static_cast<int>(c)));
                sub.cars.push_back(l.cars[c]);
                carOf.push_back(static_cast<int>(c));
            }
            const Board board = sub.ToBoard(s);
            int want = -1;
            BoardState at = s;
            for (int pos = 0; pos < 3 && want < 0; ++pos) {
                const int here = fewest(board, at);
                if (here <= 0) break;
                std::optional<BoardState> onward;
                for (const Move& m : board.Moves(at)) {
                    BoardState t = at;
                    if (!board.Apply(t, m)) continue;
                    const int d = fewest(board, t);
                    if (d < 0 || d >= here + 1) want = pos;
                    if (!onward && d == here - 1) onward = t;
                }
                if (want >= 0 || !onward) break;
                at = *onward;
            }
            ASSERT_EQ(r.FirstTrapOnLine(board, s, carOf), want) << board.Render(s);
            ++seen[want];
        }
    }
    // Worth something only if it met a trap past the start and a line without one.
    EXPECT_GT(seen[-1], 0);
    EXPECT_GT(seen[1] + seen[2], 0);
}

// Every state the forward solver is asked about gets the same answer from the table: the
// layout search's own placements (rings among them, so deep states are met) and states
// taken from the table itself; open boards and yards shut on one side, two adjacent or two
// opposite sides, or three.
class RetrogradeAgreement : public ::testing::TestWithParam<uint8_t> {};

INSTANTIATE_TEST_SUITE_P(
    ClosedSides, RetrogradeAgreement,
    ::testing::Values(uint8_t{0}, side::LEFT, side::BOTTOM, uint8_t{side::TOP | side::RIGHT},
                      uint8_t{side::LEFT | side::BOTTOM}, uint8_t{side::LEFT | side::RIGHT},
                      uint8_t{side::TOP | side::BOTTOM},
                      uint8_t{side::LEFT | side::TOP | side::RIGHT}),
    [](const auto& info) {
        std::string name;
        for (const auto& n : ClosedSideNames(info.param)) name += n;
        return name.empty() ? std::string("open") : name;
    });

TEST_P(RetrogradeAgreement, WithTheForwardSolverOnManyLayouts) {
    const auto db = Catalogues();
    LayoutSearch search(*db, 11);
    LayoutGoal goal;
    goal.closed = GetParam();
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
        ASSERT_EQ(board.ClosedSides(), GetParam());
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
    // The comparison is only worth something if it met both deep and dead boards. A yard
    // with a closed side has no deep state at all: with a way out missing, no ring of cars can
    // hold one another up (each car waits only on cars nearer the rims it may leave by), so
    // every state that can be emptied takes one swipe per car.
    EXPECT_GT(compared, 100);
    if (GetParam() == 0) {
        EXPECT_GT(deep, 0);
    } else {
        EXPECT_EQ(deep, 0);
    }
    EXPECT_GT(dead, 0);
}

TEST_P(RetrogradeAgreement, WithPlainBreadthFirstSearchOnSmallBoards) {
    const auto db = Catalogues();
    LayoutSearch search(*db, 5);
    LayoutGoal goal;
    goal.closed = GetParam();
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

// Chained rings overlap one another (a car in common, a car on another ring's cone cell or
// centre) and stack cars in a ring car's lane: the planted start must still be a placement,
// and the table must still agree with the forward solver on such tangles.
TEST(LayoutSearch, ChainedRingsArePlacementsTheSolversAgreeOn) {
    const auto db = Catalogues();
    LayoutSearch search(*db, 31);
    LayoutGoal goal;
    goal.sizes = {{7, 7}, {8, 8}};
    goal.minRings = 2;
    goal.maxRings = 4;
    goal.chainShare = 1;
    goal.minCars = 6;
    goal.maxCars = 10;
    goal.minStoppers = goal.maxStoppers = 0;
    RetrogradeSolver r(200'000);
    Solver forward;
    int stacked = 0, compared = 0;
    for (int k = 0; k < 60; ++k) {
        BoardState start;
        const LaneLayout l = search.RandomLayout(goal, &start);
        ASSERT_TRUE(l.Fits());
        Board board;
        ASSERT_NO_THROW(board = l.ToBoard(start)) << "seed layout " << k << " overlaps";
        for (size_t a = 0; a < l.cars.size(); ++a)
            for (size_t b = a + 1; b < l.cars.size(); ++b)
                stacked += l.cars[a].AlongX() == l.cars[b].AlongX() && l.cars[a].lane0 == l.cars[b].lane0;
        if (!r.Run(l)) continue;
        std::vector<BoardState> deepest;
        if (r.Deepest(&deepest) < 0) continue;
        const BoardState& s = deepest.front();
        const SolveResult f = forward.SolveFrom(board, s, {});
        ASSERT_EQ(f.status, SolveStatus::Solved) << board.Render(s);
        EXPECT_EQ(r.Distance(s), f.fewestSwipes) << board.Render(s);
        ++compared;
    }
    EXPECT_GT(stacked, 0);
    EXPECT_GT(compared, 0);
}

// A car that never holds anyone up for long (E, column 0 above the cone) leaves the depth as
// it is, so the deepest repositioning is met with and without it: the judge keeps the fuller
// park, whichever of its deepest states it starts looking from.
TEST(LayoutSearch, AtEqualDepthTheJudgeKeepsEveryCar) {
    const auto db = Catalogues();
    BoardState s;
    LaneLayout l = Pinwheel(s);
    l.cars.push_back(Car(0, 0));
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        LayoutSearch search(*db, seed);
        search.SetMaxMissing(4);
        const auto p = search.Judge(l);
        ASSERT_TRUE(p) << seed;
        EXPECT_EQ(p->repositioning, 1) << seed;
        EXPECT_EQ(p->layout.cars.size(), 5u) << "seed " << seed;
    }
}

// A grown layout (one empty line added at a rim) plays as before: the same cars at the same
// places relative to each other need the same swipes, from the start and from the deepest state.
// Cells move when the line goes in at the left or top, so a slip in the shift shows as an
// overlap or another count.
TEST(LayoutSearch, GrowingByAnEmptyLineKeepsEveryDistance) {
    const auto db = Catalogues();
    BoardState s0;
    const LaneLayout l0 = Pinwheel(s0);
    RetrogradeSolver r0(100'000), r1(100'000);
    ASSERT_TRUE(r0.Run(l0));
    std::vector<BoardState> deepest;
    const int depth = r0.Deepest(&deepest);
    ASSERT_GE(depth, 1);
    LayoutGoal goal;
    goal.sizes = {{7, 6}, {6, 7}};
    std::map<std::pair<int, int>, int> grownTo;  // width, height
    int shifted = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        LayoutSearch search(*db, seed);
        LaneLayout l = l0;
        BoardState s = s0, d = deepest.front();
        BoardState probe = s;
        ASSERT_TRUE(search.Grow(l, s, goal));
        ++grownTo[{l.width, l.height}];
        // Replay the same shift on the deepest state: the same seed makes the same choices.
        LayoutSearch again(*db, seed);
        LaneLayout l2 = l0;
        ASSERT_TRUE(again.Grow(l2, d, goal));
        shifted += !(s == probe);
        ASSERT_TRUE(l.Fits());
        ASSERT_NO_THROW((void)l.ToBoard(s));
        ASSERT_TRUE(r1.Run(l));
        EXPECT_EQ(r1.Distance(s), r0.Distance(s0)) << l.ToBoard(s).Render(s);
        EXPECT_EQ(r1.Distance(d), r0.Distance(deepest.front())) << l.ToBoard(d).Render(d);
        EXPECT_EQ(r1.Deepest(), depth);
        // Once grown to the goal's biggest sizes it grows no more that way.
        LaneLayout full = l;
        BoardState fs = s;
        EXPECT_FALSE(search.Grow(full, fs, LayoutGoal{.sizes = {{6, 6}}}));
    }
    EXPECT_EQ(grownTo.size(), 2u);  // both ways
    EXPECT_GT(shifted, 0);          // and at the left or top now and then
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
