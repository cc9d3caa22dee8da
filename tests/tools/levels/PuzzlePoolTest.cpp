// The pool file: what is written reads back the same, a turned or mirrored twin is one entry,
// and a damaged line is named with its file, line and field.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "game/model/LevelDataError.h"
#include "tools/levels/LevelSymmetry.h"
#include "tools/levels/PuzzlePool.h"

namespace levels {
namespace {

std::unique_ptr<LevelDatabase> Catalogues() {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    return LevelDatabase::Load();
}

LayoutPuzzle Puzzle(const LevelDatabase& db, bool mirrored) {
    LayoutPuzzle p;
    LaneLayout& l = p.layout;
    l.width = 7;
    l.height = 6;
    auto car = [&](int kind, int angle, int lane0) {
        LaneCar c;
        c.kind = kind;
        c.size = db.GetMovableObject(kind)->size;
        c.angle = angle;
        c.lane0 = lane0;
        return c;
    };
    // Mirrored: columns turn round (x -> 6 - x), rows stay.
    l.cars = {car(0, 0, mirrored ? 5 : 1), car(1, 90, 2)};
    p.start.Set(0, 1);
    p.start.Set(1, mirrored ? 7 - 3 - 3 : 3);
    const int x = mirrored ? 6 : 0;
    l.stoppers = {{0, {1, 1}, {x, 4, x + 1, 5}, 0}};
    p.fewest = 3;
    p.repositioning = 1;
    p.trapsAtStart = 2;
    p.family = 42;
    p.states = 1234;
    return p;
}

TEST(PuzzlePool, WritesAndReadsBackEveryFigure) {
    const auto db = Catalogues();
    PuzzlePool pool;
    ASSERT_TRUE(pool.Add(*db, Puzzle(*db, false)));
    PuzzlePool back;
    back.Parse(*db, pool.Text(), "pool.jsonl");
    ASSERT_EQ(back.Size(), 1u);
    const PoolEntry& e = back.Entries()[0];
    EXPECT_EQ(e.cars, 2);
    EXPECT_EQ(e.fewest, 3);
    EXPECT_EQ(e.repositioning, 1);
    EXPECT_EQ(e.trapsAtStart, 2);
    EXPECT_EQ(e.family, 42u);
    EXPECT_EQ(e.states, 1234u);
    EXPECT_EQ(SymmetricLevelKey(e.level), SymmetricLevelKey(pool.Entries()[0].level));
    EXPECT_EQ(back.Text(), pool.Text());
}

TEST(PuzzlePool, AMirroredTwinIsTheSameEntry) {
    const auto db = Catalogues();
    PuzzlePool pool;
    EXPECT_TRUE(pool.Add(*db, Puzzle(*db, false)));
    EXPECT_FALSE(pool.Add(*db, Puzzle(*db, true)));
    EXPECT_EQ(pool.Size(), 1u);
    EXPECT_EQ(pool.Histogram(), (std::vector<int>{0, 1}));
}

TEST(PuzzlePool, ADamagedLineIsNamed) {
    const auto db = Catalogues();
    PuzzlePool pool;
    pool.Add(*db, Puzzle(*db, false));
    const std::string good = pool.Text();
    struct Case {
        std::string text;
        std::string expected;
    };
    std::string noTraps = good;
    noTraps.replace(noTraps.find("\"traps\":2"), 9, "\"traps\":\"x\"");
    std::string wrongSum = good;
    wrongSum.replace(wrongSum.find("\"fewest\":3"), 10, "\"fewest\":9");
    const std::vector<Case> cases = {
        {good + "{not json\n", "pool.jsonl line 2: not JSON"},
        {noTraps, "pool.jsonl line 1: field \"traps\""},
        {"{\"fewest\":1}\n", "pool.jsonl line 1: field \"level\" is missing"},
        {wrongSum, "pool.jsonl line 1: figures do not agree"},
    };
    for (const Case& c : cases) {
        PuzzlePool p;
        try {
            p.Parse(*db, c.text, "pool.jsonl");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LevelDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace levels
