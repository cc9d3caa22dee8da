#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "game/flow/LevelDatabase.h"
#include "tools/levels/Generator.h"
#include "tools/levels/LevelWriter.h"
#include "tools/levels/Validator.h"

namespace levels {
namespace {

std::unique_ptr<LevelDatabase> Catalogues() {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    return LevelDatabase::Load();
}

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

std::string GenerateText(const LevelDatabase& db, uint64_t seed, int count) {
    Generator gen(db, seed);
    std::vector<GeneratedLevel> made;
    for (int i = 0; i < count; ++i) {
        auto g = gen.Generate(MixedShape());
        if (g) made.push_back(std::move(*g));
    }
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
    EXPECT_GT(a.size(), 100u);
}

TEST(Generator, LevelsFollowTheirShapeAndTheRules) {
    auto db = Catalogues();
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
        EXPECT_EQ(check.fewestSwipes, g->metrics.fewestSwipes);
    }
}

TEST(LevelWriter, WrittenLevelsReadBackTheSame) {
    auto db = Catalogues();
    Generator gen(*db, 5);
    auto g = gen.Generate(MixedShape());
    ASSERT_TRUE(g.has_value());
    const std::string text = LevelWriter::LevelFileText({&g->level, &g->level});
    LevelDatabase back;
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
    b.movableObjects[1].angle = -90;
    EXPECT_EQ(LevelKey(a), LevelKey(b));
    b.movableObjects[1].angle = 90;  // other nose direction: another level
    b.movableObjects[1].position = {2, 1};
    EXPECT_NE(LevelKey(a), LevelKey(b));
}

}  // namespace
}  // namespace levels
