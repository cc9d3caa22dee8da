#include <gtest/gtest.h>

#include "BoardPieces.h"
#include "tools/levels/CarGroups.h"
#include "tools/levels/Solver.h"

namespace levels {
namespace {

using levels_testing::At;

// A yard drawn as pieces relative to its own corner, placed anywhere in a park.
struct YardPiece {
    CellRect cells;
    int angle = 0;  // -1: a cone
};

// Four cars that box each other in; one shift opens them (5 swipes):
//   .#....
//   .A....
//   .A.BB#
//   #CC.D.
//   ....D.
//   ....#.
const std::vector<YardPiece> LOCKED = {
    {{1, 1, 2, 3}, 0},  {{3, 2, 5, 3}, 90},  {{1, 3, 3, 4}, 90}, {{4, 3, 5, 5}, 180},
    {{1, 0, 2, 1}, -1}, {{5, 2, 6, 3}, -1}, {{0, 3, 1, 4}, -1}, {{4, 5, 5, 6}, -1}};
// Two cars nose to nose between cones: neither can ever leave.
const std::vector<YardPiece> DEAD = {
    {{1, 0, 3, 1}, 270}, {{3, 0, 5, 1}, 90}, {{0, 0, 1, 1}, -1}, {{5, 0, 6, 1}, -1}};
// A car that must back out past a cone in front of it (2 swipes for 2 cars):
//   A.
//   A#   B stands across A's way out downwards.
//   BB
const std::vector<YardPiece> SMALL = {
    {{0, 0, 1, 2}, 180}, {{0, 2, 2, 3}, 90}, {{1, 1, 2, 2}, -1}};

// Either side of a hedge down column 3 of a 7x3 park:
//   AA.|.V.      A drives right; through a gap in row 0 it would stop against V.
//   ...|.V.      W must leave to the right before V can go down.
//   ...|.WW
const std::vector<YardPiece> GAP_LEFT = {{{0, 0, 2, 1}, 90}};
const std::vector<YardPiece> GAP_RIGHT = {{{1, 0, 2, 2}, 180}, {{0, 2, 2, 3}, 270}};

struct Park {
    int width, height;
    std::vector<std::pair<const std::vector<YardPiece>*, glm::ivec2>> yards;
    std::vector<glm::ivec2> extraCones;

    Board Build() const {
        std::vector<PlacedPiece> cars, cones;
        for (const auto& [yard, at] : yards) {
            for (const YardPiece& p : *yard) {
                const CellRect r{p.cells.x0 + at.x, p.cells.y0 + at.y, p.cells.x1 + at.x,
                                 p.cells.y1 + at.y};
                (p.angle < 0 ? cones : cars).push_back(At(r, p.angle < 0 ? 0 : p.angle, height));
            }
        }
        for (glm::ivec2 c : extraCones) cones.push_back(At({c.x, c.y, c.x + 1, c.y + 1}, 0, height));
        return Board::FromPieces(width, height, cars, cones);
    }
};

// A hedge of cones down column x over rows [0, rows) but for the gap row (-1: none).
std::vector<glm::ivec2> Hedge(int x, int rows, int gap) {
    std::vector<glm::ivec2> cells;
    for (int y = 0; y < rows; ++y)
        if (y != gap) cells.push_back({x, y});
    return cells;
}

struct ParkCase {
    const char* name;
    Park park;
    int groups;
    SolveStatus status;  // Unknown: whatever the whole search finds
    int fewest;
};

std::vector<ParkCase> Cases() {
    return {
        // Yards that share no row and no column: each one's cars drive out through empty aisles.
        {"TwoYardsOnTheDiagonal", {12, 12, {{&LOCKED, {0, 0}}, {&LOCKED, {6, 6}}}, {}}, 2,
         SolveStatus::Solved, 10},
        {"ThreeYards",
         {15, 15, {{&LOCKED, {0, 0}}, {&SMALL, {6, 6}}, {&LOCKED, {9, 9}}}, {}}, 3,
         SolveStatus::Solved, 12},
        // Side by side each yard's rim cones end the other's lanes: still apart, but the cones
        // now shut cars in.
        {"YardsSideBySideCutByCones", {12, 6, {{&LOCKED, {0, 0}}, {&LOCKED, {6, 0}}}, {}}, 2,
         SolveStatus::Unsolvable, -1},
        // A hedge with a gap lets the left car drive into the right yard and stop there.
        {"HedgeWithAGap", {7, 3, {{&GAP_LEFT, {0, 0}}, {&GAP_RIGHT, {4, 0}}}, Hedge(3, 3, 0)}, 1,
         SolveStatus::Solved, 3},
        {"HedgeClosed", {7, 3, {{&GAP_LEFT, {0, 0}}, {&GAP_RIGHT, {4, 0}}}, Hedge(3, 3, -1)}, 2,
         SolveStatus::Solved, 3},
        {"ADeadYard", {12, 12, {{&LOCKED, {0, 0}}, {&DEAD, {6, 11}}}, {}}, 2,
         SolveStatus::Unsolvable, -1},
    };
}

class Parks : public ::testing::TestWithParam<int> {};

TEST_P(Parks, GroupsAndFewestAgreeWithTheWholeSearch) {
    const ParkCase c = Cases()[static_cast<size_t>(GetParam())];
    const Board board = c.park.Build();
    CarGroups::Masks groups;
    EXPECT_EQ(CarGroups::Find(board, board.Start(), groups), c.groups);

    Solver solver, plain;
    const SolveResult r = solver.Solve(board);
    const SolveResult p = plain.SolvePlain(board, 5'000'000);
    ASSERT_NE(p.status, SolveStatus::Unknown);
    if (c.status != SolveStatus::Unknown) EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.status, p.status);
    EXPECT_EQ(r.fewestSwipes, p.fewestSwipes);
    if (c.fewest >= 0) EXPECT_EQ(r.fewestSwipes, c.fewest);
    EXPECT_EQ(solver.Solvable(board, board.Start()), p.status);
    EXPECT_EQ(solver.FindAny(board, board.Start(), 100'000), p.status == SolveStatus::Solved);
    if (r.status != SolveStatus::Solved) return;
    // The line empties the board in the fewest, and so does following the next swipe.
    BoardState s = board.Start();
    for (const Move& m : r.moves) ASSERT_TRUE(board.Apply(s, m));
    EXPECT_TRUE(board.IsEmpty(s));
    EXPECT_EQ(static_cast<int>(r.moves.size()), r.fewestSwipes);
    s = board.Start();
    int swipes = 0;
    while (!board.IsEmpty(s) && swipes <= r.fewestSwipes) {
        const auto m = NextMove(board, s);
        ASSERT_TRUE(m) << board.Render(s);
        board.Apply(s, *m);
        ++swipes;
    }
    EXPECT_EQ(swipes, r.fewestSwipes);
}

INSTANTIATE_TEST_SUITE_P(Yards, Parks, ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const auto& info) { return Cases()[static_cast<size_t>(info.param)].name; });

// First swipes are judged against the whole board: a trap in either yard is a dead first swipe.
TEST(CarGroups, FirstSwipeClassificationMatchesPlainSearchPerSwipe) {
    const Board board = Park{12, 12, {{&LOCKED, {0, 0}}, {&SMALL, {6, 6}}}, {}}.Build();
    Solver solver, plain;
    SolveOptions options;
    options.classifyFirstMoves = true;
    const SolveResult r = solver.Solve(board, options);
    int dead = 0;
    for (const Move& m : board.Moves(board.Start())) {
        BoardState s = board.Start();
        board.Apply(s, m);
        dead += plain.Solvable(board, s) == SolveStatus::Unsolvable;
    }
    EXPECT_EQ(r.deadFirstMoves, dead);
    EXPECT_EQ(r.firstMoves, static_cast<int>(board.Moves(board.Start()).size()));
}

// A car that can only stand where another yard's car drives through joins that yard.
TEST(CarGroups, ACarThatCanStopInAnotherLaneJoinsItsGroup) {
    const int H = 6;
    // A drives along row 2 and stops against the cone at column 5; B drives up column 3 and
    // passes row 2. With the cone A can stand in column 3-4 (in B's way): one group. Without
    // it A only drives through and never stands in B's column.
    const std::vector<PlacedPiece> cars = {At({0, 2, 2, 3}, 90, H), At({3, 4, 4, 6}, 0, H)};
    CarGroups::Masks groups;
    const Board free = Board::FromPieces(6, H, cars, {});
    EXPECT_EQ(CarGroups::Find(free, free.Start(), groups), 2);
    const Board coned = Board::FromPieces(6, H, cars, {At({5, 2, 6, 3}, 0, H)});
    EXPECT_EQ(CarGroups::Find(coned, coned.Start(), groups), 1);
}

// A closed rim stops a car as a stopper does, in the grouping and in the groups' own boards.
TEST(CarGroups, AClosedRimStopsCarsInTheGroupingAndInEachGroup) {
    const int H = 6;
    // A drives along row 0; B stands in column 6 and leaves up through row 0. Open, A only
    // drives through column 6; against a closed right rim it stands on columns 6-7.
    const std::vector<PlacedPiece> cars = {At({4, 0, 6, 1}, 90, H), At({6, 3, 7, 5}, 0, H)};
    CarGroups::Masks groups;
    Board board = Board::FromPieces(8, H, cars, {});
    EXPECT_EQ(CarGroups::Find(board, board.Start(), groups), 2);
    board.SetClosedSides(side::RIGHT);
    EXPECT_EQ(CarGroups::Find(board, board.Start(), groups), 1);

    // Shut at both ends of its row, A can never leave, though B's group is apart from it.
    Board shut = Board::FromPieces(8, H, {cars[0], At({3, 3, 4, 5}, 0, H)}, {});
    shut.SetClosedSides(side::LEFT | side::RIGHT);
    ASSERT_EQ(CarGroups::Find(shut, shut.Start(), groups), 2);
    Solver solver, plain;
    EXPECT_EQ(plain.SolvePlain(shut).status, SolveStatus::Unsolvable);
    EXPECT_EQ(solver.Solve(shut).status, SolveStatus::Unsolvable);
    EXPECT_EQ(solver.Solvable(shut, shut.Start()), SolveStatus::Unsolvable);
}

}  // namespace
}  // namespace levels
