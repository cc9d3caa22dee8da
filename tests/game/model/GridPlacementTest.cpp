#include <gtest/gtest.h>

#include "game/model/GridPlacement.h"

namespace {

struct CellsCase {
    glm::ivec2 size;
    glm::ivec2 cell;
    int angle;
    CellRect expected;  // the anchor is the front-left cell of the object
};

class PlacementCells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(PlacementCells, CoverTheCellsOfTheWorldFootprint) {
    const CellsCase& c = GetParam();
    const int H = 10;
    EXPECT_EQ(GridPlacement::Cells(c.size, c.cell, c.angle, H), c.expected);
    // Reading the cell back from the world position gives the anchor again.
    const glm::vec3 world = GridPlacement::WorldPosition(c.size, c.cell, c.angle, H);
    EXPECT_EQ(GridPlacement::CellFromWorld(c.size, world, c.angle, H), c.cell);
    EXPECT_EQ(GridPlacement::AnchorForCells(c.size, c.expected, c.angle, H), c.cell);
}

INSTANTIATE_TEST_SUITE_P(
    EveryAngle, PlacementCells,
    ::testing::Values(
        // 1x2 car at (3, 3): nose up, right, down, left; negative spellings agree.
        CellsCase{{1, 2}, {3, 3}, 0, {3, 3, 4, 5}}, CellsCase{{1, 2}, {3, 3}, 90, {2, 3, 4, 4}},
        CellsCase{{1, 2}, {3, 3}, 180, {3, 2, 4, 4}}, CellsCase{{1, 2}, {3, 3}, 270, {3, 3, 5, 4}},
        CellsCase{{1, 2}, {3, 3}, -90, {3, 3, 5, 4}}, CellsCase{{1, 2}, {3, 3}, -180, {3, 2, 4, 4}},
        CellsCase{{1, 2}, {3, 3}, -270, {2, 3, 4, 4}},
        // 2x3 truck at (5, 5).
        CellsCase{{2, 3}, {5, 5}, 0, {5, 5, 7, 8}}, CellsCase{{2, 3}, {5, 5}, 90, {3, 5, 6, 7}},
        CellsCase{{2, 3}, {5, 5}, 180, {4, 3, 6, 6}}, CellsCase{{2, 3}, {5, 5}, 270, {5, 4, 8, 6}},
        // 2x2 dumpster and 1x1 cone.
        CellsCase{{2, 2}, {0, 0}, 0, {0, 0, 2, 2}}, CellsCase{{2, 2}, {1, 1}, 180, {0, 0, 2, 2}},
        CellsCase{{1, 1}, {4, 2}, 90, {4, 2, 5, 3}}, CellsCase{{1, 1}, {4, 2}, 270, {4, 2, 5, 3}}));

TEST(GridPlacement, WorldPositionFollowsTheFormula) {
    // offset = half of (1, 0, -2) turned by the yaw, plus (x, 0, H - y), plus the correction.
    EXPECT_EQ(GridPlacement::WorldPosition({1, 2}, {0, 0}, 0, 5), glm::vec3(0.5f, 0, 4));
    EXPECT_EQ(GridPlacement::WorldPosition({1, 2}, {1, 0}, 90, 5), glm::vec3(1, 0, 4.5f));
    EXPECT_EQ(GridPlacement::WorldPosition({1, 2}, {1, 1}, 180, 5), glm::vec3(1.5f, 0, 4));
    EXPECT_EQ(GridPlacement::WorldPosition({1, 2}, {1, 1}, -90, 5), glm::vec3(2, 0, 3.5f));
    EXPECT_EQ(GridPlacement::AngleCorrection(450), glm::vec3(0));
    EXPECT_EQ(GridPlacement::Forward(90), glm::vec3(1, 0, 0));
    EXPECT_EQ(GridPlacement::Forward(180), glm::vec3(0, 0, -1));
}

TEST(GridPlacement, WayPointsCarryNoCorrection) {
    // At angle 0 a 1x1 pedestrian's path point is the middle of its cell.
    EXPECT_EQ(GridPlacement::WayPointPosition({1, 1}, {2, 1}, 0, 5), glm::vec3(2.5f, 0, 3.5f));
    EXPECT_EQ(GridPlacement::WorldPosition({1, 1}, {2, 1}, 0, 5), glm::vec3(2.5f, 0, 3.5f));
    // Turned, the path point moves off the cell while the placement does not.
    EXPECT_NE(GridPlacement::WayPointPosition({1, 1}, {2, 1}, 90, 5),
              GridPlacement::WorldPosition({1, 1}, {2, 1}, 90, 5));
}

TEST(GridPlacement, CellFromWorldRefusesPositionsBetweenCells) {
    const glm::vec3 p = GridPlacement::WorldPosition({1, 2}, {2, 2}, 0, 6);
    EXPECT_EQ(GridPlacement::CellFromWorld({1, 2}, p + glm::vec3(0, 0, 0.2f), 0, 6),
              glm::ivec2(2, 2));
    EXPECT_EQ(GridPlacement::CellFromWorld({1, 2}, p + glm::vec3(0, 0, 0.5f), 0, 6), std::nullopt);
}

}  // namespace
