// Parks of several yards: the fewest adds up and the forward solver agrees, hedges stand on no
// car and in no lane, a turned or mirrored yard is the same puzzle, and yards that would meet
// are refused with the reason.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tools/levels/LevelSymmetry.h"
#include "tools/levels/ParkComposer.h"
#include "tools/levels/PuzzlePool.h"
#include "tools/levels/Solver.h"

namespace levels {
namespace {

// Loads the catalogues on the first call and keeps them for the whole run, so the tests here share
// one database and the reference stays valid between them.
const LevelDatabase& Db() {
    static std::unique_ptr<LevelDatabase> db = [] {
        // The root has to be set before Load, which reads its catalogues from under it.
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        return LevelDatabase::Load();
    }();
    return *db;
}

// Pool records of a 7x7 yard of depth 6, a 6x7 of 5, a 6x6 of 3, a 6x6 of 1 and an 8x8 of 8.
const char* POOL =
    R"({"cars":8,"family":1,"fewest":14,"level":{"movableObjects":[[0,2,2,270],[0,3,4,0],[0,4,1,0],[0,5,5,90],[0,2,4,180],[0,4,3,90],[0,5,3,180],[0,6,6,90]],"obstacles":[[0,1,2,0],[0,3,6,0],[0,6,5,0],[0,2,6,0],[0,0,6,90],[0,0,3,0],[0,5,1,0],[4,1,4,90],[1,0,1,0],[0,4,0,0],[2,6,0,90],[1,0,2,90]],"size":[7,7],"wayPoints":[]},"repositioning":6,"states":1,"trapAt":-1,"traps":0}
{"cars":7,"family":2,"fewest":12,"level":{"movableObjects":[[0,1,3,270],[0,2,4,270],[1,2,1,270],[0,3,2,0],[1,4,3,0],[0,1,1,0],[1,1,5,270]],"obstacles":[[0,0,4,0],[0,5,1,90],[1,0,3,0],[0,1,0,90],[0,5,6,0],[1,5,0,90],[2,4,6,90],[1,2,6,0],[0,0,0,0],[1,2,2,0],[1,0,5,0]],"size":[6,7],"wayPoints":[]},"repositioning":5,"states":1,"trapAt":-1,"traps":0}
{"cars":6,"family":3,"fewest":9,"level":{"movableObjects":[[0,4,4,90],[1,1,4,180],[1,4,1,0],[0,2,3,0],[0,1,1,270],[0,3,1,0]],"obstacles":[[1,1,5,0],[1,0,1,0],[1,4,0,0],[2,5,4,0],[0,0,3,90],[1,3,0,0],[1,2,5,0],[0,5,0,0]],"size":[6,6],"wayPoints":[]},"repositioning":3,"states":1,"trapAt":-1,"traps":0}
{"cars":6,"family":4,"fewest":7,"level":{"movableObjects":[[0,3,1,270],[0,2,3,90],[0,2,5,180],[0,3,4,270],[0,1,2,180],[0,4,3,180]],"obstacles":[[0,5,1,0],[0,3,5,0],[0,2,0,0],[0,0,4,0],[0,1,0,0],[0,5,2,0],[0,0,3,0],[0,4,5,0]],"size":[6,6],"wayPoints":[]},"repositioning":1,"states":1,"trapAt":-1,"traps":0}
{"cars":9,"family":5,"fewest":17,"level":{"movableObjects":[[0,2,4,270],[0,3,5,270],[1,3,2,270],[1,5,6,180],[0,4,3,0],[0,2,2,0],[1,4,6,90],[1,7,2,180],[0,5,3,270]],"obstacles":[[0,1,5,0],[4,6,1,0],[1,1,4,0],[2,3,1,90],[2,5,7,90],[1,1,6,90],[1,3,0,0],[0,7,3,0]],"size":[8,8],"wayPoints":[]},"repositioning":8,"states":1,"trapAt":1,"traps":0}
)";

// The tests pick yards by index (0 is the 7x7, 4 the 8x8), so the order of the records in POOL
// matters: a new record belongs at the end. A record that cannot be read makes Parse throw, and
// the calling test fails.
std::vector<Yard> Yards() {
    PuzzlePool pool;
    pool.Parse(Db(), POOL, "test pool");
    std::vector<Yard> yards;
    for (const PoolEntry& e : pool.Entries()) yards.push_back(Yard::FromPool(e));
    return yards;
}

// Replays the line swipe by swipe on a copy of the start state. It shows that the line works and
// has the stated length, not that no shorter one exists; that needs a solver.
void ExpectLineEmpties(const Level& level, const std::vector<Move>& line, int fewest) {
    const Board board = Board::FromLevel(level);
    BoardState s = board.Start();
    // A failed ASSERT leaves only this helper, so the calling test carries on after a swipe the
    // board refuses.
    for (const Move& m : line) ASSERT_TRUE(board.Apply(s, m)) << board.Render(s);
    EXPECT_TRUE(board.IsEmpty(s)) << board.Render(s);
    EXPECT_EQ(static_cast<int>(line.size()), fewest);
}

// One park to compose: yards holds indices into Yards(), and turns runs parallel to it with
// quarter turns and mirroring. Positions stay empty because Diagonal works them out. The size is
// the sum of the turned yards' sides plus any spare line between them: 7x7 and 6x7 give 7+1+6 = 14
// by 7+1+7 = 15.
struct ParkCase {
    const char* name;
    std::vector<int> yards;
    std::vector<YardPlace> turns;
    glm::ivec2 size;
};

TEST(ParkComposer, FewestIsTheSumOfTheYardsAndTheSolverAgrees) {
    const auto all = Yards();
    const std::vector<ParkCase> cases = {
        {"deep pair, spare lines", {0, 1}, {{}, {}}, {14, 15}},
        {"pair turned and mirrored", {0, 1}, {{{}, 1, true}, {{}, 3, false}}, {15, 14}},
        {"tall pair", {1, 2}, {{}, {}}, {13, 14}},
        {"three yards, no spare lines", {1, 2, 3}, {{}, {}, {}}, {18, 19}},
    };
    for (const ParkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Yard> yards;
        int sum = 0, cars = 0;
        for (int i : c.yards) {
            yards.push_back(all[static_cast<size_t>(i)]);
            sum += yards.back().fewest;
            cars += yards.back().cars;
        }
        std::string why;
        const auto park = ParkComposer(Db()).Diagonal(yards, c.turns, &why);
        // The expected size decides which outcome is tested. Three yards need 6+6+6 = 18 by 7+6+6
        // = 19 even without spare lines, so that park must be refused with the limit named in the
        // reason.
        if (c.size.x > ParkComposer::COMFORTABLE_SIZE || c.size.y > ParkComposer::COMFORTABLE_SIZE) {
            EXPECT_FALSE(park);
            EXPECT_NE(why.find(fmt::format("{0}x{0}", ParkComposer::COMFORTABLE_SIZE)),
                      std::string::npos)
                << why;
            continue;
        }
        ASSERT_TRUE(park) << why;
        EXPECT_EQ(park->level.size, c.size);
        EXPECT_EQ(park->fewest, sum);
        EXPECT_EQ(park->cars, cars);
        EXPECT_EQ(static_cast<int>(park->level.movableObjects.size()), cars);
        // The solver searches the whole park without knowing about yards. Its answer equals the
        // sum, 14+12 = 26 for the first case, only if no yard helps or hinders another.
        Solver solver;
        const SolveResult r = solver.Solve(Board::FromLevel(park->level));
        EXPECT_EQ(r.fewestSwipes, sum);
        ExpectLineEmpties(park->level, park->line, sum);
    }
}

// Two 8x8 yards fill the board model's 16 lines with no spare line between them: allowed only
// when asked for (the deepest pairs), refused at the size a phone shows well; an 8x8 beside a
// 7x7 still fits 15x15 without spare lines.
TEST(ParkComposer, TheDeepestPairsMayTakeTheModelsLastLine) {
    const auto all = Yards();
    const Yard& big = all[4];
    const ParkComposer composer(Db());
    // The same yard stands twice, the second time turned and mirrored; a square yard keeps its 8x8
    // size either way.
    const std::vector<YardPlace> turns = {{}, {{}, 1, true}};
    std::string why;
    EXPECT_FALSE(composer.Diagonal({big, big}, turns, &why));
    EXPECT_NE(why.find("16x16 is outside 1x1..15x15"), std::string::npos) << why;
    // The same call as the refused one except for the larger limit, so the limit alone makes the
    // difference.
    const auto park = composer.Diagonal({big, big}, turns, &why, Board::MAX_SIZE);
    ASSERT_TRUE(park) << why;
    EXPECT_EQ(park->level.size, glm::ivec2(16, 16));
    EXPECT_EQ(park->repositioning, 16);
    EXPECT_EQ(park->hedgePieces, 0);
    // Only the line is replayed here, 2 * 17 = 34 swipes; no solver confirms that 34 is the
    // fewest.
    ExpectLineEmpties(park->level, park->line, 2 * big.fewest);
    // 8+7 = 15 just meets the default limit, so no larger one is passed. Repositioning adds up
    // like the fewest: 8+6 = 14.
    const auto mixed = composer.Diagonal({big, all[0]}, {{}, {}}, &why);
    ASSERT_TRUE(mixed) << why;
    EXPECT_EQ(mixed->level.size, glm::ivec2(15, 15));
    EXPECT_EQ(mixed->repositioning, 14);
}

TEST(ParkComposer, HedgesStandOnNoCarAndInNoLane) {
    const auto all = Yards();
    const auto park = ParkComposer(Db()).Diagonal({all[0], all[1]}, {{}, {}});
    ASSERT_TRUE(park);
    // The spare row 7 and column 7 between the yards.
    EXPECT_GT(park->hedgePieces, 0);
    const Board board = Board::FromLevel(park->level);  // throws on any overlap
    // The yards' own obstacles come first in the level, 12+11 = 23 of them, and hedge pieces
    // follow. The loop relies on that order to tell them apart.
    const size_t own = all[0].level.obstacles.size() + all[1].level.obstacles.size();
    for (size_t i = own; i < park->level.obstacles.size(); ++i) {
        const auto& o = park->level.obstacles[i];
        const CellRect r = GridPlacement::Cells(o.obstacle->size, o.position, o.angle, 15);
        EXPECT_TRUE(r.x0 == 7 || r.y0 == 7) << "hedge piece " << i << " off the spare lines";
        // Checked against the lanes of all cars, not just their cells: a piece clear of every
        // parked car could still block one on its way out.
        for (const CellRect& lane : board.Lanes()) EXPECT_FALSE(lane.Overlaps(r));
    }
}

TEST(ParkComposer, ATurnedOrMirroredYardKeepsItsFigures) {
    const auto all = Yards();
    Solver solver;
    for (const Yard& y : all) {
        // The key is the same for all turned and mirrored forms of a level, so one taken from the
        // untouched yard serves all eight.
        const std::string key = SymmetricLevelKey(y.level);
        for (int turns = 0; turns < 4; ++turns) {
            for (bool mirror : {false, true}) {
                SCOPED_TRACE(testing::Message() << turns << " turns, mirror " << mirror);
                const Level t = ParkComposer::Turned(y.level, turns, mirror);
                EXPECT_EQ(SymmetricLevelKey(t), key);
                // The key only shows that the layout is the same up to symmetry; solving each form
                // shows that it also plays the same.
                const SolveResult r = solver.Solve(Board::FromLevel(t));
                EXPECT_EQ(r.fewestSwipes, y.fewest);
            }
        }
    }
}

TEST(ParkComposer, RefusesYardsThatWouldMeet) {
    const auto all = Yards();
    const ParkComposer composer(Db());
    struct Bad {
        std::vector<YardPlace> places;
        const char* reason;
    };
    // The 7x7 yard covers columns and rows 0-6. The 6x7 at (7,3) overlaps no cell but shares rows
    // 3-6, where a car driving out of one yard would enter the other. At (3,8) it shares columns
    // 3-6. At (10,8) it shares neither, but reaches column 15 while the park ends at 14.
    const std::vector<Bad> bad = {
        {{{{0, 0}}, {{7, 3}}}, "share a row"},
        {{{{0, 0}}, {{3, 8}}}, "share a column"},
        {{{{0, 0}}, {{10, 8}}}, "leaves the 15x15 park"},
    };
    for (const Bad& b : bad) {
        std::string why;
        EXPECT_FALSE(composer.Compose({15, 15}, {all[0], all[1]}, b.places, &why));
        EXPECT_NE(why.find(b.reason), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace levels
