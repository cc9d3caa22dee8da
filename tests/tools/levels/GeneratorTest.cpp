/*
 * Checks level making against the real catalogues in the content folder: seeded generation,
 * replacing a pedestrian's walk, writing level files, the key that tells levels apart, and the
 * search for puzzles of a wanted depth. Results are mostly judged by a second route, such as
 * Validator's own solve, a parse of the written text or a repeat run with the same seed, and not
 * just by the figures the maker reports. A level's pieces point into the catalogue vectors of a
 * LevelDatabase, so that database has to outlive the levels, and a level moved to another database
 * needs its pointers redirected.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Resources.h"
#include "game/model/GridPlacement.h"
#include "game/model/LevelDatabase.h"
#include "tools/levels/Generator.h"
#include "tools/levels/LevelWriter.h"
#include "tools/levels/PuzzleSearch.h"
#include "tools/levels/Validator.h"

namespace levels {
namespace {

// The content root is a static setting and Load takes no path, so the root has to be set first.
std::unique_ptr<LevelDatabase> Catalogues() {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    return LevelDatabase::Load();
}

// One board with a bit of everything: cones, a gate, a pedestrian and a locked corner. The checks
// below rely on these figures; one locked corner, for instance, is why extraSwipes must be exactly
// 1.
ShapeOptions MixedShape() {
    ShapeOptions s;
    s.width = 8;
    s.height = 9;
    s.minCars = 10;
    s.maxCars = 13;
    s.obstacles = 3;
    s.gates = 1;
    s.pedestrian = true;
    s.lockedCorners = 1;
    return s;
}

// Makes a fresh Generator per call, so the text depends on the seed and not on earlier calls. An
// attempt that yields no level is skipped, so the text may hold fewer than count levels.
std::string GenerateText(const LevelDatabase& db, uint64_t seed, int count) {
    Generator gen(db, seed);
    std::vector<GeneratedLevel> made;
    for (int i = 0; i < count; ++i) {
        auto g = gen.Generate(MixedShape());
        if (g) made.push_back(std::move(*g));
    }
    // The pointers are taken once `made` has stopped growing; taken inside the loop above, they
    // would dangle as soon as push_back reallocated.
    std::vector<const Level*> levels;
    for (const auto& g : made) levels.push_back(&g.level);
    return LevelWriter::LevelFileText(levels);
}

TEST(Generator, SameSeedSameLevelsOtherSeedOtherLevels) {
    auto db = Catalogues();
    const std::string a = GenerateText(*db, 11, 3), b = GenerateText(*db, 11, 3),
                      c = GenerateText(*db, 12, 3);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Two runs that made nothing would also be equal, so the length asks for real content.
    EXPECT_GT(a.size(), 100u);
}

TEST(Generator, LevelsFollowTheirShapeAndTheRules) {
    auto db = Catalogues();
    // One generator makes all four levels, so the rules are also checked on levels made after its
    // random state has moved on.
    Generator gen(*db, 3);
    Validator validator;
    const ShapeOptions shape = MixedShape();
    for (int i = 0; i < 4; ++i) {
        auto g = gen.Generate(shape);
        ASSERT_TRUE(g.has_value());
        const Level& level = g->level;
        EXPECT_EQ(level.size, glm::ivec2(shape.width, shape.height));
        EXPECT_GE(static_cast<int>(level.movableObjects.size()), shape.minCars);
        EXPECT_LE(static_cast<int>(level.movableObjects.size()), shape.maxCars);
        // Both counts add up bools: a marker or a gate adds 1, any other obstacle 0.
        int markers = 0, gates = 0;
        for (const auto& o : level.obstacles) {
            markers += db->IsPedestrianMarker(o);
            gates += o.obstacle->isMoving;
        }
        EXPECT_EQ(markers, 1);
        EXPECT_EQ(gates, 1);
        ASSERT_FALSE(level.wayPoints.empty());
        // The locked corner costs one swipe beyond one per car.
        EXPECT_EQ(g->metrics.extraSwipes, 1);
        // Same checks as the shipped set: a database of just this level.
        LevelDatabase one;
        // `one` gets its own copies of the catalogues, while the level's pieces still point into
        // db's. The two loops below redirect each piece to the entry with the same catalogueIndex,
        // which is its place in the copied vector too.
        one.obstacles = db->obstacles;
        one.movableObjects = db->movableObjects;
        Level copy = level;
        for (auto& c : copy.movableObjects)
            c.movableObject =
                &one.movableObjects[static_cast<size_t>(c.movableObject->catalogueIndex)];
        for (auto& o : copy.obstacles)
            o.obstacle = &one.obstacles[static_cast<size_t>(o.obstacle->catalogueIndex)];
        one.levels.push_back(copy);
        const LevelCheck check = validator.CheckLevel(one, 0);
        EXPECT_TRUE(check.errors.empty()) << (check.errors.empty() ? "" : check.errors[0]);
        // The validator solves the level again, so this compares two separate counts of the
        // shortest solution.
        EXPECT_EQ(check.fewestSwipes, g->metrics.fewestSwipes);
    }
}

TEST(Generator, AWalkThatBlocksTheOnlyWayOutIsReplacedByOneThatDoesNot) {
    auto db = Catalogues();
    // Row 0: . . . . A A #, nose left, a cone behind. The pedestrian paces row 0, columns 0-2:
    // car A can never leave.
    const MovableObject* car = db->GetMovableObject(0);
    const Obstacle* cone = db->GetObstacle(0);
    Level level;
    level.size = {7, 4};
    // The rectangle is half open: {4, 0, 6, 1} covers columns 4 and 5 of row 0. AnchorForCells
    // turns it into the stored position for angle 270 on a grid 4 rows high.
    level.movableObjects = {
        {car, GridPlacement::AnchorForCells(car->size, {4, 0, 6, 1}, 270, 4), 270}};
    level.wayPoints = {{0, 0}, {2, 0}};
    // The cone at column 6 stops the car from backing out. The order matters below: index 0 must
    // stay the cone and index 1 the pedestrian.
    level.obstacles = {{cone, {6, 0}, 0}, {db->GetObstacle(9), {0, 0}, 0}};
    Generator gen(*db, 7);
    // Makes sure the starting level really fails, or the success after ReplaceWalk would prove
    // nothing.
    ASSERT_FALSE(gen.Grade(level, 10'000).has_value());

    // ReplaceWalk edits the level in place, so a copy is kept to show that the walk changed while
    // the cone and the car stayed put.
    const Level before = level;
    const auto metrics = gen.ReplaceWalk(level, 10'000);
    ASSERT_TRUE(metrics.has_value());
    // With the walk out of row 0, the single car leaves to the left in one swipe.
    EXPECT_EQ(metrics->fewestSwipes, 1);
    EXPECT_TRUE(gen.Grade(level, 10'000).has_value());
    EXPECT_NE(level.wayPoints, before.wayPoints);
    ASSERT_EQ(level.obstacles.size(), 2u);
    EXPECT_EQ(level.obstacles[0].position, before.obstacles[0].position);
    EXPECT_EQ(level.obstacles[1].position, level.wayPoints[0]);  // the pedestrian stands on it
    EXPECT_EQ(level.movableObjects[0].position, before.movableObjects[0].position);
    // The new path keeps off the car.
    const CellRect carCells =
        GridPlacement::Cells(car->size, level.movableObjects[0].position, 270, 4);
    // Consecutive points are taken in pairs, and the rectangle spanning a pair holds the cells
    // walked between them.
    for (size_t i = 1; i < level.wayPoints.size(); ++i) {
        const glm::ivec2 p = level.wayPoints[i - 1], q = level.wayPoints[i];
        EXPECT_FALSE(carCells.Overlaps(CellRect::Spanning(p, q)));
    }

    // No free ground for any path: the level is left as it was.
    Level full = before;
    // The car covers both cells of this 2x1 board, so no cell is left to walk on. The anchor is
    // worked out again with height 1, as the grid height is part of the conversion.
    full.size = {2, 1};
    full.movableObjects = {
        {car, GridPlacement::AnchorForCells(car->size, {0, 0, 2, 1}, 270, 1), 270}};
    full.obstacles = {};
    full.wayPoints = {};
    EXPECT_FALSE(gen.ReplaceWalk(full, 10'000).has_value());
    EXPECT_TRUE(full.wayPoints.empty());
}

TEST(LevelWriter, WrittenLevelsReadBackTheSame) {
    auto db = Catalogues();
    Generator gen(*db, 5);
    auto g = gen.Generate(MixedShape());
    ASSERT_TRUE(g.has_value());
    // The level is written twice and the second copy is read back, which also tests the separator
    // between records.
    const std::string text = LevelWriter::LevelFileText({&g->level, &g->level});
    LevelDatabase back;
    // The catalogues must be in place before parsing, since the file names pieces by catalogue
    // index. The two databases hold different objects, so the checks below compare catalogueIndex
    // and not pointers.
    back.obstacles = db->obstacles;
    back.movableObjects = db->movableObjects;
    back.ParseLevelFile(nlohmann::json::parse(text), "written.json");
    ASSERT_EQ(back.LevelsCount(), 2);
    const Level& r = *back.GetLevel(1);
    EXPECT_EQ(r.size, g->level.size);
    EXPECT_EQ(r.wayPoints, g->level.wayPoints);
    ASSERT_EQ(r.movableObjects.size(), g->level.movableObjects.size());
    for (size_t i = 0; i < r.movableObjects.size(); ++i) {
        EXPECT_EQ(r.movableObjects[i].movableObject->catalogueIndex,
                  g->level.movableObjects[i].movableObject->catalogueIndex);
        EXPECT_EQ(r.movableObjects[i].position, g->level.movableObjects[i].position);
        EXPECT_EQ(r.movableObjects[i].angle, g->level.movableObjects[i].angle);
    }
    ASSERT_EQ(r.obstacles.size(), g->level.obstacles.size());
    for (size_t i = 0; i < r.obstacles.size(); ++i) {
        EXPECT_EQ(r.obstacles[i].obstacle->catalogueIndex,
                  g->level.obstacles[i].obstacle->catalogueIndex);
        EXPECT_EQ(r.obstacles[i].position, g->level.obstacles[i].position);
    }
    // One level per line keeps the files reviewable.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST(LevelKey, IgnoresRecordOrderAndSpellingOfAngles) {
    MovableObject car{"Car", 0, {1, 2}, 0};
    Obstacle cone{"Cone", {1, 1}, false, {}, 0};
    Level a;
    a.size = {5, 5};
    a.movableObjects = {{&car, {1, 1}, 270}, {&car, {3, 0}, 0}};
    a.obstacles = {{&cone, {4, 4}, 0}};
    Level b = a;
    std::swap(b.movableObjects[0], b.movableObjects[1]);
    // After the swap this is the car at (1, 1), whose angle was 270; -90 is the same direction, as
    // 270 - 360 = -90.
    b.movableObjects[1].angle = -90;
    EXPECT_EQ(LevelKey(a), LevelKey(b));
    b.movableObjects[1].angle = 90;  // other nose direction: another level
    b.movableObjects[1].position = {2, 1};
    EXPECT_NE(LevelKey(a), LevelKey(b));
}

}  // namespace
}  // namespace levels

namespace levels {
namespace {

// The search lands in the band it aims at, keeps its level solvable and fair, and gives the
// same level for the same seed.
TEST(PuzzleSearchTest, FindsALevelInTheBandTheSameForTheSameSeed) {
    auto db = Catalogues();
    PuzzleGoal goal;
    goal.width = 6;
    goal.height = 6;
    goal.minCars = 5;
    goal.maxCars = 8;
    goal.minStoppers = 4;
    goal.maxStoppers = 8;
    goal.minRepositioning = 1;
    goal.maxRepositioning = 2;
    goal.rings = 1;
    goal.iterations = 3000;
    struct Case {
        uint64_t seed;
        bool pedestrian;
    };
    for (const Case c : {Case{3, false}, Case{5, true}}) {
        SCOPED_TRACE(c.seed);
        goal.pedestrian = c.pedestrian;
        // Each run gets a new PuzzleSearch, so both start from the same seed with no state carried
        // over.
        const auto a = PuzzleSearch(*db, c.seed).Find(goal);
        const auto b = PuzzleSearch(*db, c.seed).Find(goal);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(LevelKey(a->level), LevelKey(b->level));
        EXPECT_TRUE(a->depth.decided);
        EXPECT_GE(a->depth.repositioning, 1);
        EXPECT_LE(a->depth.repositioning, 2);
        EXPECT_EQ(a->level.wayPoints.empty(), !c.pedestrian);
        // The level already points into db's catalogues, so it can be checked there without
        // redirecting its pieces.
        db->levels = {a->level};
        const LevelCheck check = Validator().CheckLevel(*db, 0);
        EXPECT_TRUE(check.errors.empty()) << check.errors.front();
        EXPECT_EQ(check.fewestSwipes, a->depth.fewest);
    }
}

// Whether the level holds a ring as the search plants it (four cars, each capped by a cone at
// one end and blocked by the next car at the other, one free cell to shift into), in any of its
// eight turns and mirrors, anywhere on the board.
bool HoldsARing(const Level& level) {
    // Collects the cells of the cars and of the 1x1 obstacles. Larger obstacles are passed over,
    // because the caps of a ring are single cells.
    const int H = level.size.y;
    std::vector<CellRect> cars, cones;
    for (const auto& c : level.movableObjects)
        cars.push_back(GridPlacement::Cells(c.movableObject->size, c.position, c.angle, H));
    for (const auto& o : level.obstacles)
        if (o.obstacle->size == glm::ivec2(1, 1))
            cones.push_back(GridPlacement::Cells(o.obstacle->size, o.position, o.angle, H));
    // The ring drawn in a 6x6 box, as half-open rectangles: {1, 0, 2, 1} is the one cell (1, 0),
    // and {1, 1, 2, 3} a car on (1, 1) and (1, 2).
    const std::vector<CellRect> ringCones = {{1, 0, 2, 1}, {5, 2, 6, 3}, {0, 3, 1, 4}, {4, 5, 5, 6}};
    const std::vector<CellRect> ringCars = {{1, 1, 2, 3}, {3, 2, 5, 3}, {1, 3, 3, 4}, {4, 3, 5, 5}};
    auto has = [](const std::vector<CellRect>& in, const CellRect& r) {
        return std::find(in.begin(), in.end(), r) != in.end();
    };
    // Tries four turns, each plain and mirrored, at every offset where the 6x6 box fits. On a 6x6
    // level the offset can only be (0, 0), which leaves eight placements.
    for (int turns = 0; turns < 4; ++turns)
        for (bool mirror : {false, true})
            for (int ax = 0; ax + 6 <= level.size.x; ++ax)
                for (int ay = 0; ay + 6 <= H; ++ay) {
                    auto place = [&](const CellRect& r) {
                        auto turn = [&](glm::ivec2 c) {
                            if (mirror) c.x = 5 - c.x;
                            for (int i = 0; i < turns; ++i) c = {5 - c.y, c.x};
                            return c;
                        };
                        // Turns the first and last cell and rebuilds the rectangle with min and
                        // max, since a turn can swap the corners. One turn takes {1, 1, 2, 3} from
                        // cells (1, 1) and (1, 2) to (4, 1) and (3, 1), giving {3, 1, 5, 2}.
                        const glm::ivec2 a = turn({r.x0, r.y0}), b = turn({r.x1 - 1, r.y1 - 1});
                        return CellRect{std::min(a.x, b.x) + ax, std::min(a.y, b.y) + ay,
                                        std::max(a.x, b.x) + 1 + ax, std::max(a.y, b.y) + 1 + ay};
                    };
                    bool all = true;
                    // The pieces must match exactly in their cells; further cars and cones on the
                    // board do not matter.
                    for (const CellRect& r : ringCones) all = all && has(cones, place(r));
                    for (const CellRect& r : ringCars) all = all && has(cars, place(r));
                    if (all) return true;
                }
    return false;
}

// Asked for more than it can reach, the search mutates for its whole budget: kept rings are
// still there at the end, with their shift, and buses and trucks fit among them.
TEST(PuzzleSearchTest, KeptRingsSurviveTheWholeSearch) {
    auto db = Catalogues();
    PuzzleGoal goal;
    goal.width = 6;
    goal.height = 6;
    goal.minCars = 6;
    goal.maxCars = 10;
    goal.minStoppers = 4;
    goal.maxStoppers = 9;
    goal.minRepositioning = 30;
    goal.maxRepositioning = 40;
    goal.rings = 1;
    goal.keepRings = true;
    goal.temperature = 0.35;
    goal.kindWeights = {50, 20, 15, 15};
    goal.iterations = 400;
    for (const uint64_t seed : {3u, 8u, 13u, 21u}) {
        SCOPED_TRACE(seed);
        const auto found = PuzzleSearch(*db, seed).Find(goal);
        // The band of 30 to 40 is missed, yet Find still has to hand back a level.
        ASSERT_TRUE(found);
        // Shows that the search did not stop early, so the ring went through the full run of
        // mutations.
        EXPECT_EQ(found->iterations, goal.iterations);
        EXPECT_TRUE(HoldsARing(found->level));
        EXPECT_TRUE(found->depth.decided);
        EXPECT_GE(found->depth.repositioning, 1);
        db->levels = {found->level};
        const LevelCheck check = Validator().CheckLevel(*db, 0);
        EXPECT_TRUE(check.errors.empty()) << check.errors.front();
    }
}

}  // namespace
}  // namespace levels
