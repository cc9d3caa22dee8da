// Depth measures on small hand-made boards with known answers, each also checked against a
// plain reference: every swipe judged by the unpruned breadth-first search.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardPieces.h"
#include "tools/levels/DepthGauge.h"

namespace levels {
namespace {

using levels_testing::At;
using levels_testing::Cone;

// The board of state s as a board of its own (the cars still there, where they stand).
Board BoardAt(const Board& b, const BoardState& s, const std::vector<PlacedPiece>& obstacles) {
    std::vector<PlacedPiece> cars;
    for (int i = 0; i < b.CarCount(); ++i) {
        if (s.Get(i) == BoardState::GONE) continue;
        const BoardCar& c = b.Cars()[static_cast<size_t>(i)];
        cars.push_back({c.size, b.CarAnchor(s, i), c.angle});
    }
    return Board::FromPieces(b.Width(), b.Height(), cars, obstacles);
}

// The gauge's figures along the same optimal line (there may be several), every position
// judged by plain breadth-first searches alone.
Depth Reference(const Board& b, const std::vector<PlacedPiece>& obstacles,
                const std::vector<Move>& line) {
    Solver solver;
    Depth d;
    d.cars = b.CarCount();
    SolveResult top = solver.SolvePlain(b);
    d.fewest = top.fewestSwipes;
    top.moves = line;
    d.repositioning = d.fewest - d.cars;
    BoardState s = b.Start();
    std::vector<BoardState> visited;
    for (size_t k = 0; k < top.moves.size(); ++k) {
        const int left = d.fewest - static_cast<int>(k);
        std::vector<BoardState> keeping;
        bool trap = false;
        for (const Move& m : b.Moves(s)) {
            BoardState r = s;
            b.Apply(r, m);
            if (std::find(visited.begin(), visited.end(), r) != visited.end()) continue;
            const SolveResult after = solver.SolvePlain(BoardAt(b, r, obstacles));
            const int total = after.status == SolveStatus::Solved ? 1 + after.fewestSwipes : -1;
            if (total < 0 || total >= left + 2) {
                ++d.trapSwipes;
                d.deadTraps += total < 0;
                trap = true;
            } else if (total == left && std::find(keeping.begin(), keeping.end(), r) == keeping.end()) {
                keeping.push_back(r);
            }
        }
        visited.push_back(s);
        if (trap && d.firstTrapAt < 0) d.firstTrapAt = static_cast<int>(k);
        d.forcedPositions += keeping.size() == 1;
        ++d.positions;
        b.Apply(s, top.moves[k]);
    }
    return d;
}

struct Known {
    const char* name;
    int width, height;
    std::vector<PlacedPiece> cars, obstacles;
    int fewest, repositioning, traps, deadTraps, firstTrapAt;
};

void PrintTo(const Known& k, std::ostream* os) { *os << k.name; }

class KnownDepth : public ::testing::TestWithParam<Known> {};

TEST_P(KnownDepth, MatchesTheHandCountAndThePlainReference) {
    const Known& k = GetParam();
    const Board b = Board::FromPieces(k.width, k.height, k.cars, k.obstacles);
    SCOPED_TRACE(b.Render(b.Start()));
    DepthGauge gauge;
    const Depth d = gauge.Measure(b);
    ASSERT_TRUE(d.decided);
    EXPECT_EQ(d.fewest, k.fewest);
    EXPECT_EQ(d.repositioning, k.repositioning);
    EXPECT_EQ(d.trapSwipes, k.traps);
    EXPECT_EQ(d.deadTraps, k.deadTraps);
    EXPECT_EQ(d.firstTrapAt, k.firstTrapAt);
    EXPECT_EQ(static_cast<int>(d.line.size()), d.fewest);
    const Depth ref = Reference(b, k.obstacles, d.line);
    EXPECT_EQ(d.fewest, ref.fewest);
    EXPECT_EQ(d.trapSwipes, ref.trapSwipes);
    EXPECT_EQ(d.deadTraps, ref.deadTraps);
    EXPECT_EQ(d.firstTrapAt, ref.firstTrapAt);
    EXPECT_EQ(d.forcedPositions, ref.forcedPositions);
    EXPECT_EQ(d.positions, ref.positions);
}

constexpr int H6 = 6;

INSTANTIATE_TEST_SUITE_P(
    Boards, KnownDepth,
    ::testing::Values(
        //   .#....
        //   .A....
        //   .A.BB#
        //   #CC.D.
        //   ....D.
        //   ....#.
        Known{"LockedCorner", 6, H6,
              {At({1, 1, 2, 3}, 0, H6), At({3, 2, 5, 3}, 90, H6), At({1, 3, 3, 4}, 90, H6),
               At({4, 3, 5, 5}, 180, H6)},
              {Cone(1, 0, H6), Cone(5, 2, H6), Cone(0, 3, H6), Cone(4, 5, H6)},
              5, 1, 0, 0, -1},
        // The ring opens with one shift, and undoing it is no trap. The line: E out, C down
        // aside, F out; then A can leave left, but swiping C back up first shuts A in between
        // C and the cone at (5, 1) - two swipes lost.
        //   ..#EE.
        //   F.CAA#
        //   F.C...
        //   ...B..
        //   #DDB..
        //   ...#.#
        Known{"ASwipeThatShutsALaneAgain", 6, H6,
              {At({3, 1, 5, 2}, 270, H6), At({3, 3, 4, 5}, 0, H6), At({2, 1, 3, 3}, 0, H6),
               At({1, 4, 3, 5}, 90, H6), At({3, 0, 5, 1}, 90, H6), At({0, 1, 1, 3}, 0, H6)},
              {Cone(5, 1, H6), Cone(3, 5, H6), Cone(2, 0, H6), Cone(0, 4, H6), Cone(5, 5, H6)},
              7, 1, 1, 0, 3},
        // Two cars must be moved aside (E left, then C left) before anyone can leave.
        //   FFF##.
        //   .GG#A.
        //   #BBBA.
        //   .D.CC#
        //   .D.EE#
        //   .#...#
        Known{"TwoCarsMovedAside", 6, H6,
              {At({4, 1, 5, 3}, 0, H6), At({1, 2, 4, 3}, 90, H6), At({3, 3, 5, 4}, 270, H6),
               At({1, 3, 2, 5}, 180, H6), At({3, 4, 5, 5}, 90, H6), At({0, 0, 3, 1}, 270, H6),
               At({1, 1, 3, 2}, 90, H6)},
              {Cone(4, 0, H6), Cone(0, 2, H6), At({5, 3, 6, 5}, 0, H6), Cone(1, 5, H6),
               Cone(5, 5, H6), At({3, 0, 4, 2}, 0, H6)},
              9, 2, 1, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace levels
