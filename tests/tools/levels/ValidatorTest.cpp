#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "game/model/LevelDatabase.h"
#include "game/model/TutorialDatabase.h"
#include "tools/levels/CarGroups.h"
#include "tools/levels/Validator.h"
#include "tools/levels/WalkWindow.h"
#include "game/model/GridPlacement.h"

namespace levels {
namespace {

// The whole shipped set: what `unpark-levels validate` checks.
TEST(ShippedSet, EveryLevelIsValidAndSolvable) {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    auto db = LevelDatabase::Load();
    auto tutorials = TutorialDatabase::Load(*db);
    ASSERT_GE(db->LevelsCount(), 300);
    Validator v;
    for (const auto& e : v.CheckCatalogues(*db)) ADD_FAILURE() << e;
    for (const auto& e : v.CheckTutorials(*db, *tutorials)) ADD_FAILURE() << e;
    for (const auto& e : v.CheckDuplicates(*db)) ADD_FAILURE() << e;
    int pedestrians = 0, obstacles = 0, extra = 0;
    for (int i = 0; i < db->LevelsCount(); ++i) {
        const LevelCheck c = v.CheckLevel(*db, i);
        for (const auto& e : c.errors) ADD_FAILURE() << e;
        EXPECT_EQ(c.status, SolveStatus::Solved) << "level index " << i;
        EXPECT_EQ(c.unknownFirstMoves, 0) << "level index " << i;
        if (i < 2) {
            EXPECT_EQ(c.obstacles, 0) << "obstacles come from the third level on";
        }
        if (i < 5) {
            EXPECT_EQ(c.pedestrians, 0) << "pedestrians come later";
        }
        pedestrians += c.pedestrians > 0;
        obstacles += c.obstacles > 0;
        extra += c.fewestSwipes > c.cars;
    }
    EXPECT_GT(pedestrians, 50);
    EXPECT_GT(extra, 300) << "most levels need a car moved aside";
    EXPECT_GT(obstacles, 450) << "stoppers from the third level on";
    // Depth comes from the puzzle, not the board: a board beyond 8x8 is a park of yards whose
    // cars never meet, each yard a puzzle of its own.
    for (int i = 0; i < db->LevelsCount(); ++i) {
        const Level& l = *db->GetLevel(i);
        if (l.size.x * l.size.y <= 64) continue;
        const Board b = Board::FromLevel(l);
        CarGroups::Masks groups;
        EXPECT_GE(CarGroups::Find(b, b.Start(), groups), 2) << "level index " << i;
    }
    EXPECT_EQ(db->GetLevel(0)->movableObjects.size(), 3u);
}

// A tiny database with catalogues only; each case adds one level.
class BrokenLevel : public ::testing::Test {
protected:
    void SetUp() override {
        car = {"Car", 0, {1, 2}, 0};
        db.movableObjects = {car};
        for (int i = 0; i < 10; ++i)
            db.obstacles.push_back({i == 9 ? "Pedestrian" : "Cone", {1, 1}, i == 7, {}, i});
        db.obstacles[7].movementData = {{0, 1.0f, {0, 1, 0}, true}};
    }
    const MovableObject* Car() const { return &db.movableObjects[0]; }
    const Obstacle* Kind(int i) const { return &db.obstacles[static_cast<size_t>(i)]; }
    std::vector<std::string> Errors(Level level) {
        db.levels = {std::move(level)};
        return Validator().CheckLevel(db, 0).errors;
    }
    static bool Mentions(const std::vector<std::string>& errors, const std::string& text) {
        for (const auto& e : errors) {
            if (e.find(text) != std::string::npos) return true;
        }
        return false;
    }
    Level Base() const {
        Level l;
        l.size = {5, 5};
        l.movableObjects = {{Car(), {0, 0}, 0}};  // column 0, rows 0-1
        return l;
    }
    MovableObject car;
    LevelDatabase db;
};

TEST_F(BrokenLevel, AValidLevelHasNoErrors) {
    EXPECT_TRUE(Errors(Base()).empty());
}

TEST_F(BrokenLevel, FootprintsOutsideTheGridOrOverlapping) {
    Level out = Base();
    out.movableObjects.push_back({Car(), {4, 4}, 0});  // rows 4-5
    EXPECT_TRUE(Mentions(Errors(out), "outside the 5x5 grid"));
    Level overlap = Base();
    overlap.obstacles.push_back({Kind(0), {0, 1}, 0});
    const auto e = Errors(overlap);
    EXPECT_TRUE(Mentions(e, "obstacles[0]"));
    EXPECT_TRUE(Mentions(e, "overlaps movableObjects[0]"));
}

TEST_F(BrokenLevel, PedestrianMarkersAndPaths) {
    Level noPath = Base();
    noPath.obstacles.push_back({Kind(9), {3, 3}, 0});
    EXPECT_TRUE(Mentions(Errors(noPath), "no way points"));

    Level offPath = noPath;
    offPath.wayPoints = {{3, 4}, {1, 4}};
    EXPECT_TRUE(Mentions(Errors(offPath), "is not on way point 0 [3, 4]"));

    Level turned = noPath;
    turned.obstacles[0].angle = 90;
    turned.wayPoints = {{3, 3}, {3, 4}};
    EXPECT_TRUE(Mentions(Errors(turned), "angle 90, needs 0"));

    Level diagonal = noPath;
    diagonal.wayPoints = {{3, 3}, {4, 4}};
    EXPECT_TRUE(Mentions(Errors(diagonal), "not a straight run"));

    Level crossing = noPath;
    crossing.wayPoints = {{3, 3}, {3, 0}, {0, 0}};  // runs into the car in column 0
    EXPECT_TRUE(Mentions(Errors(crossing), "crosses movableObjects[0]"));

    Level good = noPath;
    good.wayPoints = {{3, 3}, {3, 0}, {1, 0}};
    EXPECT_TRUE(Errors(good).empty());
}

TEST_F(BrokenLevel, OneGateAtMostAndSolvable) {
    Level gates = Base();
    gates.obstacles = {{Kind(7), {3, 3}, 0}, {Kind(7), {4, 4}, 0}};
    EXPECT_TRUE(Mentions(Errors(gates), "2 moving gates"));
    Level stuck;
    stuck.size = {4, 1};
    stuck.movableObjects = {{Car(), {1, 0}, 270}};  // columns 1-2
    stuck.obstacles = {{Kind(0), {0, 0}, 0}, {Kind(1), {3, 0}, 0}};
    EXPECT_TRUE(Mentions(Errors(stuck), "cannot be emptied"));
    Level empty = Base();
    empty.movableObjects.clear();
    EXPECT_TRUE(Mentions(Errors(empty), "has no car"));
}

TEST_F(BrokenLevel, TutorialStepsMustMoveTheirCars) {
    db.levels = {Base()};
    Level second = Base();
    second.movableObjects.push_back({Car(), {2, 0}, 0});
    second.movableObjects.push_back({Car(), {4, 0}, 0});
    db.levels.push_back(second);
    using D = TutorialInfo::SwipeDirection;
    struct Case {
        std::vector<TutorialInfo::TutorialStep> steps;
        std::string mention;
    };
    const Case cases[] = {
        {{{0, D::Left}}, "does not lie along Left"},
        {{{0, D::Top}, {0, D::Down}}, "car 0 has already left"},
        {{{5, D::Top}}, "carId 5 is not a car"},
    };
    for (const auto& c : cases) {
        TutorialDatabase t;
        t.tutorials = {{db.GetLevel(1), c.steps}, {db.GetLevel(0), {{0, D::Top}}}};
        const auto errors = Validator().CheckTutorials(db, t);
        EXPECT_TRUE(Mentions(errors, c.mention)) << c.mention;
        // The first level must have three cars and begin with car 2.
        EXPECT_TRUE(Mentions(errors, "has 1 cars, needs 3"));
        EXPECT_TRUE(Mentions(errors, "must be car 2"));
    }
    TutorialDatabase none;
    EXPECT_TRUE(Mentions(Validator().CheckTutorials(db, none), "the first level has no tutorial"));
}

TEST_F(BrokenLevel, TwinLevelsAreReported) {
    Level a = Base(), b = Base();
    b.movableObjects[0].angle = 0;
    db.levels = {a, Base(), b};
    const auto e = Validator().CheckDuplicates(db);
    EXPECT_TRUE(Mentions(e, "level index 1 is the same as level index 0"));
    EXPECT_TRUE(Mentions(e, "level index 2 is the same as level index 0"));
}

// The same puzzle turned or mirrored is a duplicate; the nose of a car and the kind of a 1x1
// stopper do not make it another puzzle, a stopper on another cell does.
TEST_F(BrokenLevel, TwinsUpToATurnOrAMirrorAreReported) {
    // 5 columns, 4 rows: an upright car in column 0 (rows 0-1), a lying car in row 3
    // (columns 2-3), a cone at (4, 0).
    auto car = [&](CellRect r, int angle, int height) -> MovableObjectData {
        return {Car(), GridPlacement::AnchorForCells(Car()->size, r, angle, height), angle};
    };
    Level a;
    a.size = {5, 4};
    a.movableObjects = {car({0, 0, 1, 2}, 0, 4), car({2, 3, 4, 4}, 90, 4)};
    a.obstacles = {{Kind(0), {4, 0}, 0}};
    Level mirrored = a;  // columns flipped: x -> 4 - x
    mirrored.movableObjects = {car({4, 0, 5, 2}, 180, 4), car({1, 3, 3, 4}, 270, 4)};
    mirrored.obstacles = {{Kind(1), {0, 0}, 0}};
    Level halfTurn = a;  // (x, y) -> (4 - x, 3 - y)
    halfTurn.movableObjects = {car({4, 2, 5, 4}, 0, 4), car({1, 0, 3, 1}, 90, 4)};
    halfTurn.obstacles = {{Kind(0), {0, 3}, 0}};
    Level quarterTurn;  // (x, y) -> (3 - y, x) on a 4 x 5 board
    quarterTurn.size = {4, 5};
    quarterTurn.movableObjects = {car({2, 0, 4, 1}, 90, 5), car({0, 2, 1, 4}, 0, 5)};
    quarterTurn.obstacles = {{Kind(0), {3, 4}, 0}};
    Level other = a;
    other.obstacles = {{Kind(0), {4, 1}, 0}};
    db.levels = {a, mirrored, halfTurn, quarterTurn, other};
    for (int i = 0; i < db.LevelsCount(); ++i) {
        ASSERT_TRUE(Validator().CheckLevel(db, i, false).errors.empty()) << "level index " << i;
    }
    const auto e = Validator().CheckDuplicates(db);
    EXPECT_TRUE(Mentions(e, "level index 1 is the same as level index 0"));
    EXPECT_TRUE(Mentions(e, "level index 2 is the same as level index 0"));
    EXPECT_TRUE(Mentions(e, "level index 3 is the same as level index 0"));
    EXPECT_FALSE(Mentions(e, "level index 4")) << e.size();
    EXPECT_EQ(e.size(), 3u);
}

// A car whose only way out (upwards) crosses the pedestrian's walk along row 0. On a walk of
// three cells a car in the middle column leaves the pedestrian clear of it for only a moment at
// each end; on five cells the ends give more than a second.
TEST_F(BrokenLevel, ASwipeAcrossTheWalkNeedsASecondClear) {
    struct Case {
        int walkEnd;
        int carColumn;
        bool fair;
    };
    for (const Case& c : {Case{2, 1, false}, Case{4, 2, true}, Case{4, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "walk to column " << c.walkEnd << ", car in column "
                                        << c.carColumn);
        Level level;
        level.size = {5, 5};
        level.movableObjects = {{Car(), {c.carColumn, 2}, 0}};  // rows 2-3
        level.obstacles = {{Kind(0), {c.carColumn, 4}, 0}, {Kind(9), {0, 0}, 0}};
        level.wayPoints = {{0, 0}, {c.walkEnd, 0}};
        const auto e = Errors(level);
        EXPECT_EQ(Mentions(e, "crosses the walk with only"), !c.fair) << (e.empty() ? "" : e[0]);
        if (!c.fair) {
            EXPECT_TRUE(Mentions(e, "swipe 1 of the optimal line (car 0 Top)"));
        }
    }
}

// The pedestrian's round and its clear stretches, by hand: 2 cells a second, there and back.
TEST(WalkWindowTest, ClearStretchesFollowTheWalkTiming) {
    const WalkWindow walk({{0, 0}, {4, 0}});
    EXPECT_NEAR(walk.Round(), 4.0f + WalkWindow::START_DWELL, 1e-4);
    // Column 2: the body (0.45 wide) is over it while its centre is within 1.725 of x = 2.5
    // ... that is from x = 1.775 to 3.225; the clear stretch around an end is 2 x 1.275 cells.
    EXPECT_NEAR(walk.LongestClear({2, 0, 3, 5}), 1.275f, 0.02f);
    // Cells the walk never comes near are always clear; the walk's own cells never are.
    EXPECT_NEAR(walk.LongestClear({0, 2, 5, 3}), walk.Round(), 1e-4);
    EXPECT_EQ(walk.LongestClear({0, 0, 5, 1}), 0.0f);
}

TEST(PoolNames, AreMadeFromSizeAndIndex) {
    EXPECT_EQ(Validator::PoolName(MovableObject{"Car", 0, {1, 2}, 0}), "Movable_1x2");
    EXPECT_EQ(Validator::PoolName(Obstacle{"Bench", {1, 2}, false, {}, 4}), "Obstacle_4");
}

}  // namespace
}  // namespace levels
