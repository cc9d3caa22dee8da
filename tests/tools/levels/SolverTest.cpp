/*
 * Tests the level solver by running its pruned search and a plain breadth-first search on the same
 * board and requiring the same outcome and fewest swipes. The boards come from hand-drawn cases,
 * from a seeded random builder, and from generated levels played part way. For the hand-drawn and
 * random boards, a solution is also replayed swipe by swipe until the board is empty, so a right
 * count with a wrong move list still fails. Smaller tests cover the search budget, dead-end first
 * swipes, stepwise hints and the table that numbers states.
 */
#include <gtest/gtest.h>

#include "BoardPieces.h"
#include "engine/core/Resources.h"
#include "game/model/LevelDatabase.h"
#include "tools/levels/Generator.h"
#include "tools/levels/Rng.h"
#include "tools/levels/Solver.h"

namespace levels {
namespace {

using levels_testing::At;
using levels_testing::Cone;

// Four cars that box each other in; only a shift opens them (5 swipes for 4 cars):
//   .#....
//   .A....
//   .A.BB#
//   #CC.D.
//   ....D.
//   ....#.
Board LockedCorner() {
    const int H = 6;
    // Rectangles are left, top, right, bottom with the far edges excluded: {1, 1, 2, 3} is car A
    // in column 1, rows 1 and 2. One line of five swipes: B left into column 2, D up and out, C
    // right and out, A down and out, B left and out.
    return Board::FromPieces(6, H,
                             {At({1, 1, 2, 3}, 0, H), At({3, 2, 5, 3}, 90, H),
                              At({1, 3, 3, 4}, 90, H), At({4, 3, 5, 5}, 180, H)},
                             {Cone(1, 0, H), Cone(5, 2, H), Cone(0, 3, H), Cone(4, 5, H)});
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, so a
// caller that must stop has to check for the failure itself.
void ExpectReplayEmpties(const Board& b, const std::vector<Move>& moves) {
    BoardState s = b.Start();
    for (const Move& m : moves)
        ASSERT_TRUE(b.Apply(s, m)) << "swipe of car " << m.car << " does nothing";
    EXPECT_TRUE(b.IsEmpty(s)) << b.Render(s);
}

struct Known {
    const char* name;
    Board board;
    SolveStatus status;
    // -1 when the board cannot be emptied, 0 when it has no cars to begin with.
    int fewest;
};

// The parameter is an index into KnownCases().
class KnownBoards : public ::testing::TestWithParam<int> {};

// A new case also needs the range in INSTANTIATE_TEST_SUITE_P widened, or it never runs. Names
// become test names, so they must be unique and hold only letters, digits or underscores.
std::vector<Known> KnownCases() {
    return {
        {"LockedCorner", LockedCorner(), SolveStatus::Solved, 5},
        // Three upright cars in one column: one swipe each.
        {"Column",
         Board::FromPieces(
             1, 6, {At({0, 0, 1, 2}, 0, 6), At({0, 2, 1, 4}, 180, 6), At({0, 4, 1, 6}, 0, 6)}, {}),
         SolveStatus::Solved, 3},
        // Nose against a cone: the car backs out.
        {"BackOut", Board::FromPieces(1, 4, {At({0, 1, 1, 3}, 0, 4)}, {Cone(0, 0, 4)}),
         SolveStatus::Solved, 1},
        // Nose to nose between cones: never.
        {"Boxed",
         Board::FromPieces(6, 1, {At({1, 0, 3, 1}, 90, 1), At({3, 0, 5, 1}, 270, 1)},
                           {Cone(0, 0, 1), Cone(5, 0, 1)}),
         SolveStatus::Unsolvable, -1},
        // Room to move but never out: only a full search shows it.
        {"Pocket",
         Board::FromPieces(5, 1, {At({1, 0, 3, 1}, 90, 1)}, {Cone(0, 0, 1), Cone(4, 0, 1)}),
         SolveStatus::Unsolvable, -1},
        // The gate must be open for the car to pass it.
        {"Gate",
         Board::FromPieces(6, 1, {At({0, 0, 2, 1}, 90, 1)}, {Cone(0 + 5, 0, 1)}, {Cone(3, 0, 1)}),
         SolveStatus::Solved, 1},
        {"Empty", Board::FromPieces(3, 3, {}, {}), SolveStatus::Solved, 0},
    };
}

TEST_P(KnownBoards, FewestSwipesMatchHandCountAndPlainSearch) {
    // Copied, because the vector is a temporary and a reference into it would dangle after this
    // statement.
    const Known k = KnownCases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(k.name);
    Solver solver;
    const SolveResult r = solver.Solve(k.board);
    EXPECT_EQ(r.status, k.status);
    EXPECT_EQ(r.fewestSwipes, k.fewest);
    // The plain search is held to the hand count too, so a mistake shared by both searches cannot
    // pass as agreement.
    const SolveResult plain = solver.SolvePlain(k.board);
    EXPECT_EQ(plain.status, k.status);
    EXPECT_EQ(plain.fewestSwipes, k.fewest);
    if (r.status == SolveStatus::Solved) {
        EXPECT_EQ(static_cast<int>(r.moves.size()), k.fewest);
        ExpectReplayEmpties(k.board, r.moves);
    }
    EXPECT_EQ(solver.Solvable(k.board, k.board.Start()), k.status);
}

// Range excludes its end: 0 to 6, the seven cases.
INSTANTIATE_TEST_SUITE_P(Hand, KnownBoards, ::testing::Range(0, 7), [](const auto& info) {
    return KnownCases()[static_cast<size_t>(info.param)].name;
});

TEST(Solver, DeadEndFirstSwipesAreCounted) {
    Solver solver;
    // The pair fills columns 1 to 4 of row 0 between two cones and cannot move. The third car,
    // alone in row 1, supplies the first swipes to count, and its leaving does not help the pair.
    const Board boxed = Board::FromPieces(
        7, 2, {At({1, 0, 3, 1}, 90, 2), At({3, 0, 5, 1}, 270, 2), At({5, 1, 7, 2}, 90, 2)},
        {Cone(0, 0, 2), Cone(5, 0, 2)});
    SolveOptions o;
    o.classifyFirstMoves = true;
    const SolveResult r = solver.Solve(boxed, o);
    EXPECT_EQ(r.status, SolveStatus::Unsolvable);
    EXPECT_GT(r.firstMoves, 0);
    EXPECT_EQ(r.deadFirstMoves, r.firstMoves);  // nothing saves the boxed pair
    EXPECT_DOUBLE_EQ(r.DeadEndShare(), 1.0);
    const SolveResult corner = solver.Solve(LockedCorner(), o);
    // In the picture's letters, B can slide left and C can slide right, while A and D are held at
    // both ends. Either opening can still be finished in five swipes, so neither is dead.
    EXPECT_EQ(corner.firstMoves, 2);  // A right, or M left
    EXPECT_EQ(corner.deadFirstMoves, 0);
}

TEST(Solver, BudgetRunsOutAsUnknown) {
    Solver solver;
    SolveOptions o;
    // Too few states to settle this board. Running out must give Unknown, since an unfinished
    // search proves nothing about solvability.
    o.maxStates = 2;
    EXPECT_EQ(solver.Solve(LockedCorner(), o).status, SolveStatus::Unknown);
    o.maxStates = 100;
    EXPECT_EQ(solver.Solve(LockedCorner(), o).status, SolveStatus::Solved);
}

TEST(NextMove, FollowingItEmptiesTheBoardInTheFewestSwipes) {
    const Board b = LockedCorner();
    BoardState s = b.Start();
    int swipes = 0;
    // The loop ends on an empty board and on a dead end alike, so the IsEmpty check after it tells
    // them apart.
    while (auto m = NextMove(b, s)) {
        ASSERT_TRUE(b.Apply(s, *m));
        ++swipes;
        // Stops the test if the hints shift a car back and forth forever.
        ASSERT_LE(swipes, 10);
    }
    EXPECT_TRUE(b.IsEmpty(s));
    EXPECT_EQ(swipes, 5);
    // From a dead end there is no next swipe.
    const Board boxed = Board::FromPieces(6, 1, {At({1, 0, 3, 1}, 90, 1), At({3, 0, 5, 1}, 270, 1)},
                                          {Cone(0, 0, 1), Cone(5, 0, 1)});
    EXPECT_EQ(NextMove(boxed), std::nullopt);
}

// Random small boards: the pruned search must agree with plain breadth-first search.
Board RandomBoard(Rng& rng, int W, int H, int cars, int cones, int gates) {
    // Shared by cones, gates and cars, so no two pieces overlap whatever their kind.
    std::vector<CellRect> used;
    auto spot = [&](glm::ivec2 size, int angle) -> std::optional<PlacedPiece> {
        // After 40 misses the piece is dropped, so a crowded board can hold fewer pieces than
        // asked for.
        for (int a = 0; a < 40; ++a) {
            // Only the turned width and height matter here: a 1x2 piece at 90 degrees covers 2x1
            // cells. The position is drawn below.
            const CellRect r0 = GridPlacement::Cells(size, {0, 0}, angle, H);
            if (r0.Width() > W || r0.Height() > H) return std::nullopt;
            const int x = rng.Range(0, W - r0.Width()), y = rng.Range(0, H - r0.Height());
            const CellRect r{x, y, x + r0.Width(), y + r0.Height()};
            bool free = true;
            for (const auto& u : used) free = free && !u.Overlaps(r);
            if (!free) continue;
            used.push_back(r);
            // A piece stores its anchor, not its cells, so the chosen rectangle is converted back
            // for this angle.
            return PlacedPiece{size, GridPlacement::AnchorForCells(size, r, angle, H), angle};
        }
        return std::nullopt;
    };
    std::vector<PlacedPiece> c, o, g;
    for (int i = 0; i < cones; ++i) {
        if (auto p = spot({1, 1}, 0)) o.push_back(*p);
    }
    for (int i = 0; i < gates; ++i) {
        if (auto p = spot({1, 1}, 0)) g.push_back(*p);
    }
    for (int i = 0; i < cars; ++i) {
        const glm::ivec2 size = rng.Chance(0.7) ? glm::ivec2{1, 2} : glm::ivec2{1, 3};
        // Angles run from -270 to 270, so the same heading also arrives in negative form, such as
        // -90 for 270.
        if (auto p = spot(size, rng.Range(-3, 3) * 90)) c.push_back(*p);
    }
    return Board::FromPieces(W, H, c, o, g);
}

// Solves b with the pruned search and with plain search; they must agree on the outcome and
// the fewest swipes, and a solution must empty the board when replayed.
SolveResult SolveBothWays(Solver& pruned, Solver& plain, const Board& b) {
    const SolveResult p = plain.SolvePlain(b, 3'000'000);
    const SolveResult r = pruned.Solve(b);
    // ASSERT macros return without a value, which this function's return type forbids. The void
    // lambda gives them a place to return from; callers then check HasFatalFailure.
    [&] {
        ASSERT_NE(p.status, SolveStatus::Unknown);
        ASSERT_EQ(r.status, p.status) << b.Render(b.Start());
        ASSERT_EQ(r.fewestSwipes, p.fewestSwipes) << b.Render(b.Start());
        if (r.status == SolveStatus::Solved) ExpectReplayEmpties(b, r.moves);
    }();
    return r;
}

TEST(Solver, AgreesWithPlainSearchOnRandomBoards) {
    Rng rng(20240611);
    Solver pruned, plain;
    int solved = 0, unsolvable = 0, extra = 0;
    for (int t = 0; t < 400; ++t) {
        const int W = rng.Range(3, 5), H = rng.Range(3, 5);
        // Every fourth board asks for a gate.
        const Board b =
            RandomBoard(rng, W, H, rng.Range(2, 7), rng.Range(0, 3), t % 4 == 0 ? 1 : 0);
        const SolveResult r = SolveBothWays(pruned, plain, b);
        if (::testing::Test::HasFatalFailure()) return;
        if (r.status == SolveStatus::Solved) {
            ++solved;
            extra += r.fewestSwipes > b.CarCount();
        } else {
            ++unsolvable;
        }
    }
    // Guards against a random mix so one-sided that agreement would mean little.
    EXPECT_GT(solved, 100);
    EXPECT_GT(unsolvable, 0);
}

TEST(Solver, AgreesWithPlainSearchWhenAPedestrianWalks) {
    // The walk takes swipes out of the model; the pruning must still find the fewest swipes.
    Rng rng(777);
    Solver pruned, plain;
    int walks = 0, solved = 0;
    for (int t = 0; t < 400; ++t) {
        const int W = rng.Range(3, 5), H = rng.Range(3, 5);
        Board b = RandomBoard(rng, W, H, rng.Range(2, 6), rng.Range(0, 2), t % 5 == 0 ? 1 : 0);
        // A straight run of free cells ('.' in the picture), one to three long.
        const std::string picture = b.Render(b.Start());
        // Each rendered row ends in a line break, hence the stride of W + 1: with W = 4, cell (2,
        // 1) is character 7. The bounds are tested first to keep the index valid.
        auto free = [&](glm::ivec2 c) {
            return c.x >= 0 && c.y >= 0 && c.x < W && c.y < H &&
                   picture[static_cast<size_t>(c.y * (W + 1) + c.x)] == '.';
        };
        const glm::ivec2 a{rng.Range(0, W - 1), rng.Range(0, H - 1)};
        const glm::ivec2 step = rng.Chance(0.5) ? glm::ivec2{1, 0} : glm::ivec2{0, 1};
        if (!free(a)) continue;
        glm::ivec2 z = a;
        // Adds up to two cells and stops early at the first one taken; with none added, the walk
        // is a single cell.
        for (int n = rng.Range(0, 2); n > 0 && free(z + step); --n) z += step;
        b.SetWalk({a, z});
        ++walks;
        const SolveResult r = SolveBothWays(pruned, plain, b);
        if (::testing::Test::HasFatalFailure()) return;
        solved += r.status == SolveStatus::Solved;
    }
    EXPECT_GT(walks, 100);
    EXPECT_GT(solved, 50);
}

TEST(Solver, AgreesWithPlainSearchOnLockedCornerLevels) {
    // Generated boards that need shifts, from states part way through.
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    auto db = LevelDatabase::Load();
    Generator gen(*db, 77);
    ShapeOptions shape;
    shape.width = 7;
    shape.height = 7;
    shape.minCars = 6;
    shape.maxCars = 8;
    shape.obstacles = 1;
    shape.lockedCorners = 1;
    Solver pruned, plain;
    Rng rng(5);
    int checked = 0;
    for (int t = 0; t < 12; ++t) {
        auto g = gen.Generate(shape, 20);
        if (!g) continue;
        const Board b = Board::FromLevel(g->level);
        // The one locked corner costs exactly one swipe beyond one per car.
        EXPECT_EQ(g->metrics.fewestSwipes, g->metrics.cars + 1);
        BoardState s = b.Start();
        for (int k = rng.Range(0, 3); k > 0; --k) {
            const auto moves = b.Moves(s);
            if (moves.empty()) break;
            b.Apply(s, moves[rng.Below(static_cast<uint32_t>(moves.size()))]);
        }
        // Rebuilds the position reached as a new board: cars that have left are omitted, the
        // others stand at their current anchors.
        std::vector<PlacedPiece> cars, cones;
        for (int i = 0; i < b.CarCount(); ++i) {
            if (s.Get(i) != BoardState::GONE)
                cars.push_back({b.Cars()[static_cast<size_t>(i)].size, b.CarAnchor(s, i),
                                b.Cars()[static_cast<size_t>(i)].angle});
        }
        for (const auto& o : g->level.obstacles) {
            if (o.obstacle->catalogueIndex != 9)
                cones.push_back({o.obstacle->size, o.position, o.angle});
        }
        const Board mid = Board::FromPieces(b.Width(), b.Height(), cars, cones);
        const SolveResult p = plain.SolvePlain(mid, 5'000'000);
        // Without a plain result there is nothing to compare; the final count makes sure enough
        // boards were not skipped.
        if (p.status == SolveStatus::Unknown) continue;
        const SolveResult r = pruned.Solve(mid);
        EXPECT_EQ(r.status, p.status) << mid.Render(mid.Start());
        EXPECT_EQ(r.fewestSwipes, p.fewestSwipes) << mid.Render(mid.Start());
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

TEST(StateTable, KeepsIndicesAcrossGrowth) {
    StateTable t;
    t.Reset(2);
    // Indices follow insertion order from 0 and must stay the same as the table grows.
    for (uint64_t i = 0; i < 20000; ++i) {
        const uint64_t key[2] = {i * 7919, ~i};
        auto [idx, fresh] = t.Insert(key);
        ASSERT_TRUE(fresh);
        ASSERT_EQ(idx, i);
    }
    for (uint64_t i = 0; i < 20000; i += 997) {
        const uint64_t key[2] = {i * 7919, ~i};
        EXPECT_EQ(t.Find(key), i);
        EXPECT_FALSE(t.Insert(key).second);
    }
    // Never inserted: no i makes i * 7919 equal 1 in this range.
    const uint64_t missing[2] = {1, 1};
    EXPECT_EQ(t.Find(missing), StateTable::NONE);
    t.Reset(2);
    EXPECT_EQ(t.Size(), 0u);
}

}  // namespace
}  // namespace levels
