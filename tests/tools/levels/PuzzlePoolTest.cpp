// The pool file: what is written reads back the same, a turned or mirrored twin is one entry,
// and a damaged line is named with its file, line and field.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "game/model/LevelDataError.h"
#include "tools/levels/ClosedSides.h"
#include "tools/levels/Curriculum.h"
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
    p.trapAt = 1;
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
    EXPECT_EQ(e.trapAt, 1);
    EXPECT_EQ(e.family, 42u);
    EXPECT_EQ(e.states, 1234u);
    EXPECT_EQ(SymmetricLevelKey(e.level), SymmetricLevelKey(pool.Entries()[0].level));
    EXPECT_EQ(back.Text(), pool.Text());
}

TEST(PuzzlePool, ARecordWrittenBeforeLineTrapsWereMeasuredReadsAsNone) {
    const auto db = Catalogues();
    PuzzlePool pool;
    pool.Add(*db, Puzzle(*db, false));
    std::string old = pool.Text();
    old.erase(old.find(",\"trapAt\":1"), 11);
    PuzzlePool back;
    back.Parse(*db, old, "pool.jsonl");
    ASSERT_EQ(back.Size(), 1u);
    EXPECT_EQ(back.Entries()[0].trapAt, -1);
    EXPECT_EQ(back.Entries()[0].trapsAtStart, 2);
}

TEST(PuzzlePool, AMirroredTwinIsTheSameEntry) {
    const auto db = Catalogues();
    PuzzlePool pool;
    EXPECT_TRUE(pool.Add(*db, Puzzle(*db, false)));
    EXPECT_FALSE(pool.Add(*db, Puzzle(*db, true)));
    EXPECT_EQ(pool.Size(), 1u);
    EXPECT_EQ(pool.Histogram(), (std::vector<int>{0, 1}));
}

// A yard's closed sides are part of the puzzle: they go out and come back, an open record has
// none (and no field), and a twin is a twin only with its sides turned along.
TEST(PuzzlePool, AYardKeepsItsClosedSides) {
    const auto db = Catalogues();
    PuzzlePool pool;
    LayoutPuzzle open = Puzzle(*db, false);
    LayoutPuzzle yard = open;
    yard.layout.closed = side::LEFT | side::BOTTOM;
    ASSERT_TRUE(pool.Add(*db, open));
    ASSERT_TRUE(pool.Add(*db, yard)) << "the same cars shut on two sides are another puzzle";
    const std::string text = pool.Text();
    EXPECT_EQ(text.find("closed"), text.rfind("closed")) << "only the yard names sides";
    EXPECT_NE(text.find("\"closed\":[\"left\",\"bottom\"]"), std::string::npos) << text;
    PuzzlePool back;
    back.Parse(*db, text, "yards.jsonl");
    ASSERT_EQ(back.Size(), 2u);
    EXPECT_EQ(back.Entries()[0].closed, 0);
    EXPECT_EQ(back.Entries()[1].closed, side::LEFT | side::BOTTOM);
    EXPECT_EQ(back.Text(), text);

    struct Case {
        const char* what;
        uint8_t mirroredSides;
        bool twin;
    };
    // The mirrored puzzle swaps left and right: shut on the right and at the bottom it is the
    // same yard, shut on the left it is not.
    const Case cases[] = {{"mirrored with its sides", side::RIGHT | side::BOTTOM, true},
                          {"mirrored, sides kept", side::LEFT | side::BOTTOM, false},
                          {"mirrored, other sides", side::TOP | side::RIGHT, false}};
    for (const Case& c : cases) {
        PuzzlePool p;
        p.Add(*db, yard);
        LayoutPuzzle m = Puzzle(*db, true);
        m.layout.closed = c.mirroredSides;
        EXPECT_EQ(!p.Add(*db, m), c.twin) << c.what;
    }
}

// A quarter turn maps (x, y) on a 6x7 board to (6 - y, x) on a 7x6 one: the car up column 1,
// rows 2-3, becomes the car along row 1, columns 3-4, and the closed top becomes the right.
TEST(PuzzlePool, AQuarterTurnedYardIsATwinOnlyWithItsSidesTurned) {
    const auto db = Catalogues();
    auto yard = [&](bool turned, uint8_t closed) {
        LayoutPuzzle p;
        p.layout.width = turned ? 7 : 6;
        p.layout.height = turned ? 6 : 7;
        LaneCar c;
        c.size = db->GetMovableObject(0)->size;
        c.angle = turned ? 90 : 0;
        c.lane0 = 1;
        p.layout.cars = {c};
        p.start.Set(0, turned ? 3 : 2);
        p.layout.closed = closed;
        p.fewest = 1;
        return p;
    };
    struct Case {
        uint8_t turnedSides;
        bool twin;
    };
    // Only that turn puts the car on those cells (the others put it on columns 2-3 or row 4),
    // so the closed side alone decides.
    for (const Case& c : {Case{side::RIGHT, true}, Case{side::TOP, false}, Case{side::LEFT, false},
                          Case{side::BOTTOM, false}}) {
        PuzzlePool pool;
        ASSERT_TRUE(pool.Add(*db, yard(false, side::TOP)));
        EXPECT_EQ(!pool.Add(*db, yard(true, c.turnedSides)), c.twin) << ClosedSideNames(c.turnedSides)[0];
    }
}

TEST(ClosedSides, TurnAndMirrorAsTheBoardDoes) {
    // Four quarter turns and two mirrors give every mask back; one turn takes top to right.
    for (uint8_t m = 0; m < 16; ++m) {
        EXPECT_EQ(TurnedSides(TurnedSides(TurnedSides(TurnedSides(m)))), m);
        EXPECT_EQ(MirroredSides(MirroredSides(m)), m);
    }
    EXPECT_EQ(TurnedSides(side::TOP | side::LEFT), side::RIGHT | side::TOP);
    EXPECT_EQ(MirroredSides(side::LEFT | side::TOP), side::RIGHT | side::TOP);
    EXPECT_EQ(ClosedSideNames(side::TOP | side::RIGHT), (std::vector<std::string>{"right", "top"}));
    EXPECT_EQ(ClosedSideBit("bottom"), side::BOTTOM);
    EXPECT_FALSE(ClosedSideBit("Bottom"));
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
    std::string farTrap = good;
    farTrap.replace(farTrap.find("\"trapAt\":1"), 10, "\"trapAt\":7");
    auto closed = [&](const std::string& value) {
        std::string t = good;
        t.insert(t.rfind('}'), ",\"closed\":" + value);
        return t;
    };
    const std::vector<Case> cases = {
        {good + "{not json\n", "pool.jsonl line 2: not JSON"},
        {closed("\"left\""), "pool.jsonl line 1: field \"closed\" is not a list of sides"},
        {closed("[\"left\",\"north\"]"), "field \"closed\" holds \"north\", not left"},
        {closed("[3]"), "field \"closed\" holds 3"},
        {closed("[\"left\",\"right\",\"top\",\"bottom\"]"), "closes all four sides"},
        {farTrap, "pool.jsonl line 1: field \"trapAt\" is 7"},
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

// Pool entries made from layouts: a pinwheel (one car must slide into the free centre first), the
// same pinwheel with a car more whose recorded figures are wrong, and two cars in a row.
PoolEntry Entry(const LevelDatabase& db, int which, uint64_t family) {
    LaneLayout l;
    l.width = l.height = 6;
    BoardState s;
    auto car = [&](int angle, int lane0, int pos) {
        LaneCar c;
        c.size = db.GetMovableObject(0)->size;
        c.angle = angle;
        c.lane0 = lane0;
        s.Set(static_cast<int>(l.cars.size()), pos);
        l.cars.push_back(c);
    };
    PoolEntry e;
    if (which == 2) {
        car(90, 0, 0);
        car(90, 0, 3);
        e.fewest = 2;
    } else {
        for (glm::ivec2 c : {glm::ivec2{1, 0}, {5, 2}, {0, 3}, {4, 5}})
            l.stoppers.push_back({0, {1, 1}, {c.x, c.y, c.x + 1, c.y + 1}, 0});
        car(0, 1, 1);
        car(90, 2, 3);
        car(270, 3, 1);
        car(180, 4, 3);
        e.fewest = 5;
        if (which == 1) {
            car(90, 5, 0);
            e.fewest = 9;  // wrong: it takes 6
        }
    }
    e.level = l.ToLevel(db, s);
    e.cars = static_cast<int>(l.cars.size());
    e.repositioning = e.fewest - e.cars;
    e.trapsAtStart = 1;
    e.family = family;
    return e;
}

TEST(DealFromPool, FollowsTheBandsAndPassesOverWhatTheSolverDoesNotConfirm) {
    const auto db = Catalogues();
    PuzzlePool pool;
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(pool.Add(Entry(*db, k, 10 + static_cast<uint64_t>(k))));
    LevelSet set;
    Level placeholder;
    placeholder.size = {4, 5};
    set.levels.assign(20, GeneratedLevel{placeholder, {}, {}});
    // Level 21 is a hard one: the deepest entry is wanted, but its figure is false, so the
    // pinwheel comes; level 22 is a breather and gets the two cars.
    LevelSet more = set;
    Curriculum::DealFromPool(*db, 1, 22, pool, set);
    ASSERT_EQ(set.levels.size(), 22u);
    EXPECT_EQ(set.levels[20].metrics.fewestSwipes, 5);
    EXPECT_EQ(set.levels[20].metrics.extraSwipes, 1);
    EXPECT_EQ(set.levels[20].solution.size(), 5u);
    // Level 22 asks for a pedestrian: a walk was planted that leaves the fewest as it was.
    const Level& breather = set.levels[21].level;
    EXPECT_EQ(set.levels[21].metrics.fewestSwipes, 2);
    EXPECT_EQ(breather.movableObjects.size(), 2u);
    EXPECT_FALSE(breather.wayPoints.empty());
    Solver solver;
    EXPECT_EQ(solver.Solve(Board::FromLevel(breather)).fewestSwipes, 2);
    // One level more than the pool can fill: the set stops short (the tool then keeps the old).
    Curriculum::DealFromPool(*db, 1, 23, pool, more);
    EXPECT_LT(more.levels.size(), 23u);
}

TEST(DealFromPool, NeverDealsATwinOfALevelAlreadyInTheSet) {
    const auto db = Catalogues();
    PuzzlePool pool;
    ASSERT_TRUE(pool.Add(Entry(*db, 0, 1)));
    ASSERT_TRUE(pool.Add(Entry(*db, 2, 2)));
    LevelSet set;
    set.levels.assign(20, GeneratedLevel{Entry(*db, 0, 0).level, {}, {}});
    Curriculum::DealFromPool(*db, 1, 21, pool, set);
    ASSERT_EQ(set.levels.size(), 21u);
    EXPECT_EQ(set.levels[20].metrics.fewestSwipes, 2);
}

}  // namespace
}  // namespace levels
