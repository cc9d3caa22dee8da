// The car order a level is shipped in decides which of its optimal lines the solver (and so the
// stats and the hint) gives: an early trap is sought across orders, and what is found must hold
// on the forward line of the level as returned, with the same cars and the same fewest.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardPieces.h"
#include "engine/core/Resources.h"
#include "tools/levels/Curriculum.h"
#include "tools/levels/DepthGauge.h"

namespace levels {
namespace {

using levels_testing::At;
using levels_testing::Cone;

constexpr int H6 = 6;

std::unique_ptr<LevelDatabase> Catalogues() {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    return LevelDatabase::Load();
}

// The pieces as a level: cars by their size (plain car, van, bus), cones and planters.
Level LevelOf(const LevelDatabase& db, int w, int h, const std::vector<PlacedPiece>& cars,
              const std::vector<PlacedPiece>& obstacles) {
    Level level;
    level.size = {w, h};
    for (const PlacedPiece& p : cars) {
        for (int k = 0; k < 4; ++k) {
            const MovableObject* m = db.GetMovableObject(k);
            if (m != nullptr && m->size == p.size) {
                level.movableObjects.push_back({m, p.cell, p.angle});
                break;
            }
        }
    }
    for (const PlacedPiece& p : obstacles) {
        const Obstacle* o = db.GetObstacle(p.size.y == 1 ? 0 : 2);
        level.obstacles.push_back({o, p.cell, p.angle});
    }
    EXPECT_EQ(level.movableObjects.size(), cars.size());
    return level;
}

DepthOptions FirstThree() {
    DepthOptions d;
    d.positions = 3;
    return d;
}

std::vector<std::tuple<int, int, int, int>> CarsOf(const Level& level) {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const auto& c : level.movableObjects)
        out.emplace_back(c.movableObject->catalogueIndex, c.position.x, c.position.y, c.angle);
    std::sort(out.begin(), out.end());
    return out;
}

struct OrderCase {
    const char* name;
    std::vector<PlacedPiece> cars, obstacles;
    bool found;        // an order with a trap among the first three positions exists
    bool ownOrderHas;  // the level's own order already shows one
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class EarlyTrapOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EarlyTrapOrder, HoldsOnTheForwardLineOfTheLevelReturned) {
    const OrderCase& c = GetParam();
    auto db = Catalogues();
    ASSERT_TRUE(db);
    const Level level = LevelOf(*db, 6, H6, c.cars, c.obstacles);
    DepthGauge gauge;
    const Depth own = gauge.Measure(Board::FromLevel(level), FirstThree());
    ASSERT_TRUE(own.decided);
    EXPECT_EQ(own.TrapInFirstThree(), c.ownOrderHas);

    Rng rng(7);
    const auto ordered = Curriculum::OrderWithEarlyTrap(level, rng, 24);
    ASSERT_EQ(ordered.has_value(), c.found);
    if (!ordered) return;
    // The same puzzle, only its cars numbered otherwise; its own order is kept when it serves.
    EXPECT_EQ(CarsOf(*ordered), CarsOf(level));
    if (c.ownOrderHas) EXPECT_EQ(ordered->movableObjects.front().position, level.movableObjects.front().position);
    const Depth d = gauge.Measure(Board::FromLevel(*ordered), FirstThree());
    EXPECT_TRUE(d.decided && d.TrapInFirstThree());
    EXPECT_EQ(d.fewest, own.fewest);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, EarlyTrapOrder,
    ::testing::Values(
        // No swipe anywhere costs two: no order can show a trap.
        //   .#....
        //   .A....
        //   .A.BB#
        //   #CC.D.
        //   ....D.
        //   ....#.
        OrderCase{"NoTrapInAnyOrder",
                  {At({1, 1, 2, 3}, 0, H6), At({3, 2, 5, 3}, 90, H6), At({1, 3, 3, 4}, 90, H6),
                   At({4, 3, 5, 5}, 180, H6)},
                  {Cone(1, 0, H6), Cone(5, 2, H6), Cone(0, 3, H6), Cone(4, 5, H6)},
                  false, false},
        // Two cars moved aside; swiping the wrong one first costs two: a trap at the start.
        //   FFF##.
        //   .GG#A.
        //   #BBBA.
        //   .D.CC#
        //   .D.EE#
        //   .#...#
        OrderCase{"TrapInItsOwnOrder",
                  {At({4, 1, 5, 3}, 0, H6), At({1, 2, 4, 3}, 90, H6), At({3, 3, 5, 4}, 270, H6),
                   At({1, 3, 2, 5}, 180, H6), At({3, 4, 5, 5}, 90, H6), At({0, 0, 3, 1}, 270, H6),
                   At({1, 1, 3, 2}, 90, H6)},
                  {Cone(4, 0, H6), Cone(0, 2, H6), At({5, 3, 6, 5}, 0, H6), Cone(1, 5, H6),
                   Cone(5, 5, H6), At({3, 0, 4, 2}, 0, H6)},
                  true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace levels
