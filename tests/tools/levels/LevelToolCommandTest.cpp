// The unpark-levels program as a user runs it: exit codes (0 good, 1 bad data, 2 bad command
// line), the reasons it prints, and that `generate --set` never leaves a content folder half
// written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/CommandRun.h"
#include "support/TempContent.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempContent;

// What one run of the tool left behind. The default -1 matches none of the exit codes the tests
// expect, so an unfilled result cannot pass for a real one.
struct ToolRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs the built program on the given content folder. The arguments are pasted in as typed, so one
// string can hold global options, the subcommand and its own options. Standard error is joined to
// standard output, letting a test look for a message without knowing which stream carried it.
ToolRun LevelTool(const fs::path& content, const std::string& arguments) {
    const std::string command = std::string(UNPARK_LEVELS_BINARY) + " --content " +
                                content.string() + " " + arguments + " 2>&1";
    const testing_support::CommandRun done = testing_support::RunCommand(command);
    return {done.exitCode, done.output};
}

// A content folder whose database lists one level file holding `levels` (one JSON object each).
void WriteLevels(TempContent& content, const std::vector<std::string>& levels) {
    // Starts from the shipped database text so that the catalogues stay real, and swaps just the
    // list of level files. The cut runs from the key to the first ']' after it, with + 1 to take
    // in the bracket itself. Without the key, replace would throw out_of_range and the test would
    // fail.
    std::ifstream in(fs::path(UNPARK_CONTENT_DIR) / "LevelDatabase.json");
    std::string db((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = db.find("\"levelFiles\"");
    db.replace(at, db.find(']', at) + 1 - at, "\"levelFiles\": [\"levels/test\"]");
    content.Write("LevelDatabase", db);
    std::string file = "{\"levels\": [\n";
    // The separator goes before each level but the first, so the JSON has no trailing comma.
    for (size_t i = 0; i < levels.size(); ++i) file += (i ? ",\n" : "") + levels[i];
    content.Write("levels/test", file + "\n]}\n");
}

// A 4x5 board with three cars and no obstacles, solved in three swipes, one per car. Other tests
// count on those figures. A car record is catalogue index, column, row and angle.
const std::string GOOD =
    R"({"size":[4,5],"movableObjects":[[0,2,4,90],[0,1,2,0],[0,2,1,90]],"obstacles":[],"wayPoints":[]})";

// A level the tool must refuse, with a piece of the text it must print as the reason.
struct BadLevel {
    const char* name;
    std::string level;
    const char* reason;
};

class SolveBadLevel : public ::testing::TestWithParam<BadLevel> {};

TEST_P(SolveBadLevel, ReportsTheLevelAndReasonAndExitsOne) {
    TempContent content;
    // The bad level comes second, which shows that the tool numbers levels from 1 and that a
    // failure does not cost the good level its result.
    WriteLevels(content, {GOOD, GetParam().level});
    const ToolRun run = LevelTool(content.Root(), "solve");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The spaces are part of the match: the tool pads the level number to a fixed width.
    EXPECT_NE(run.output.find("level   2: cannot be solved"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(GetParam().reason), std::string::npos) << run.output;
    // The good level before it is still solved and shown.
    EXPECT_NE(run.output.find("level   1: 4x5, 3 cars: solved"), std::string::npos) << run.output;
}

// The overlapping cars stand in the same column one row apart and are two cells long, so they
// share a cell. The second car is at column 9 of a board 4 wide. The walk goes from (2, 0) to (4,
// 3), along neither a row nor a column.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolveBadLevel,
    ::testing::Values(
        BadLevel{"OverlappingCars",
                 R"({"size":[4,5],"movableObjects":[[0,1,2,0],[0,1,3,0]],"obstacles":[],"wayPoints":[]})",
                 "overlaps another piece"},
        BadLevel{"CarOffTheGrid",
                 R"({"size":[4,5],"movableObjects":[[0,9,2,0]],"obstacles":[],"wayPoints":[]})",
                 "outside the 4x5 grid"},
        BadLevel{"CrookedWalk",
                 R"({"size":[5,5],"movableObjects":[[0,0,2,0]],"obstacles":[[9,2,0,0]],"wayPoints":[[2,0],[4,3]]})",
                 "not"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelToolCommandTest, StatsFailsOnAnUnsolvableLevelAndLeavesItOutOfTheFigures) {
    TempContent content;
    // Nose to nose between two cones: can never be emptied.
    const std::string boxed =
        R"({"size":[6,1],"movableObjects":[[0,1,0,90],[0,4,0,270]],"obstacles":[[0,0,0,0],[0,5,0,0]],"wayPoints":[]})";
    // The one row of the boxed level is full: cones on columns 0 and 5, cars on 1-2 and 3-4, so
    // neither car has a free cell to move into.
    WriteLevels(content, {GOOD, boxed});
    const ToolRun run = LevelTool(content.Root(), "stats --block 10");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The level at fault is named even though it is left out of the figures.
    EXPECT_NE(run.output.find("level 2"), std::string::npos) << run.output;
    // Only level 1 counts: three cars, three swipes, no -1 folded in.
    EXPECT_NE(run.output.find("3-3 (3.0)"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("-1"), std::string::npos) << run.output;
}

// A command line with one unusable value, and the option the error message must name. PrintTo
// makes a failing case show its arguments instead of raw bytes.
struct BadOption {
    const char* arguments;
    const char* option;
    friend void PrintTo(const BadOption& o, std::ostream* os) { *os << o.arguments; }
};

class RejectedOption : public ::testing::TestWithParam<BadOption> {};

TEST_P(RejectedOption, ExitsTwoNamingTheOptionAndTouchesNoFile) {
    // Works on the shipped content, as there must be real level files for a wrongly accepted
    // command to replace. The write time is noted before the run and compared after it.
    TempContent content(TempContent::From::Shipped);
    const auto before = fs::last_write_time(content.Root() / "levels" / "levels_001-050.json");
    const ToolRun run = LevelTool(content.Root(), GetParam().arguments);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().option), std::string::npos) << run.output;
    // An assertion, because last_write_time throws when the file is missing.
    ASSERT_TRUE(fs::exists(content.Root() / "levels" / "levels_001-050.json"));
    EXPECT_EQ(fs::last_write_time(content.Root() / "levels" / "levels_001-050.json"), before);
}

// Each line has one bad value and is otherwise ordinary, so the named option must be the cause.
// Counts, sizes and level numbers are refused at zero or below; for the seed just a negative value
// is tried. --max-states stands before the subcommand, being an option of the whole program.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedOption,
    ::testing::Values(BadOption{"generate --set --per-file 0 --seed 1 --count 5", "--per-file"},
                      BadOption{"generate --set --per-file -3 --seed 1 --count 5", "--per-file"},
                      BadOption{"generate --count -1 --seed 1", "--count"},
                      BadOption{"generate --count 0 --seed 1", "--count"},
                      BadOption{"generate --set --count 5 --seed 1 --candidates 0",
                                "--candidates"},
                      BadOption{"generate --count 2 --seed -1", "--seed"},
                      BadOption{"solve --level -5", "--level"},
                      BadOption{"solve --level 0", "--level"},
                      BadOption{"--max-states -1 solve", "--max-states"},
                      BadOption{"--max-states 0 solve", "--max-states"},
                      BadOption{"stats --block 0", "--block"},
                      BadOption{"repair-walks --budget 0", "--budget"}));

TEST(LevelToolCommandTest, SolveVerbosePrintsTheOptimalLineAsBoards) {
    TempContent content;
    WriteLevels(content, {GOOD});
    // -v asks for the boards as well as the result.
    const ToolRun run = LevelTool(content.Root(), "solve --level 1 -v");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The start and one board per swipe, the last one empty.
    EXPECT_NE(run.output.find("start:\n....\n"), std::string::npos) << run.output;
    // Three cars and no extra moves make three swipes, so a third must appear and a fourth must
    // not.
    EXPECT_NE(run.output.find("swipe 3: car"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("swipe 4:"), std::string::npos) << run.output;
    // Five rows of four dots are the whole 4x5 board with the last car gone.
    EXPECT_NE(run.output.find("leaves\n....\n....\n....\n....\n....\n"), std::string::npos)
        << run.output;
}

TEST(LevelToolCommandTest, GenerateSetReplacesTheOldFilesOnlyWhenTheNewSetIsComplete) {
    TempContent content(TempContent::From::Shipped);
    // Six levels at four per file give one full file, 001-004, and a short one, 005-006, which
    // fixes the names expected below.
    const ToolRun run = LevelTool(content.Root(), "generate --set --seed 3 --count 6 --per-file 4");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(content.Root() / "levels"))
        names.push_back(f.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    // The README moves over; the old files are gone; nothing is left beside the folder.
    EXPECT_EQ(names, (std::vector<std::string>{"README.md", "levels_001-004.json",
                                               "levels_005-006.json"}));
    EXPECT_FALSE(fs::exists(content.Root() / "levels.new"));
    EXPECT_FALSE(fs::exists(content.Root() / "levels.old"));
    // Reads the folder back through the tool: finding six levels shows that the database lists the
    // new files and not the old ones.
    const ToolRun check = LevelTool(content.Root(), "validate --quiet");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("6 levels"), std::string::npos) << check.output;
}

TEST(LevelToolCommandTest, PoolGrowsItsFileAndNamesADamagedLine) {
    TempContent content(TempContent::From::Shipped);
    const fs::path pool = content.Root() / "pool.jsonl";
    // A small budget on 6x6 boards keeps the run short. The same command is used three times, so
    // the runs differ just in what the pool file already holds.
    const std::string grow = "pool --file " + pool.string() +
                             " --seed 2 --iterations 60 --sizes 6 6 --max-cars 8 --threads 2";
    const ToolRun first = LevelTool(content.Root(), grow);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(fs::exists(pool));
    EXPECT_NE(first.output.find("by repositioning swipes:"), std::string::npos) << first.output;
    // A second run reads what is there and adds to it; the same seed finds nothing new.
    const ToolRun again = LevelTool(content.Root(), grow);
    // The repeat finds the same puzzles again, and they are recognised as already in the pool.
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("(0 new)"), std::string::npos) << again.output;

    // The added line is valid JSON but its level is a number, so reading the record has to catch
    // it, not the JSON parser. The stream is a temporary, closed at the end of the statement, so
    // the line is on disk before the tool starts.
    std::ofstream(pool, std::ios::app) << "{\"level\": 5}\n";
    const ToolRun damaged = LevelTool(content.Root(), grow);
    // Exit code 1, not 2: the command line is fine and the data is bad.
    EXPECT_EQ(damaged.exitCode, 1) << damaged.output;
    EXPECT_NE(damaged.output.find("pool.jsonl line"), std::string::npos) << damaged.output;
    // Nor is a set dealt from it: the shipped set stays.
    const ToolRun deal =
        LevelTool(content.Root(), "generate --set --seed 1 --count 30 --pool " + pool.string());
    EXPECT_EQ(deal.exitCode, 1) << deal.output;
    EXPECT_NE(deal.output.find("pool.jsonl line"), std::string::npos) << deal.output;
    // A new set of 30 levels would have no file for 451-500, so finding it shows that the shipped
    // set was not replaced.
    EXPECT_TRUE(fs::exists(content.Root() / "levels" / "levels_451-500.json"));
}

// Yards: each thread searches the sides it is given, every record names them, and a side the
// tool does not know is a command-line error.
TEST(LevelToolCommandTest, PoolSearchesYardsShutOnTheSidesGiven) {
    TempContent content(TempContent::From::Shipped);
    const fs::path pool = content.Root() / "yards.jsonl";
    // Two threads and two --closed values, one for each thread; a plus sign joins sides that are
    // shut together.
    const std::string grow = "pool --file " + pool.string() +
                             " --seed 3 --iterations 40 --sizes 6 6 --max-cars 8 --threads 2"
                             " --closed left top+bottom";
    const ToolRun run = LevelTool(content.Root(), grow);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(pool);
    // Collects the distinct side lists. The substring runs from the key through its ']', so
    // records from the same thread fall together into one entry.
    std::set<std::string> seen;
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        const size_t at = line.find("\"closed\":");
        ASSERT_NE(at, std::string::npos) << line;
        seen.insert(line.substr(at, line.find(']', at) - at + 1));
    }
    EXPECT_GT(lines, 0);
    // Equality asks for both lists and nothing else, so each of the two threads must have added at
    // least one record.
    EXPECT_EQ(seen, (std::set<std::string>{"\"closed\":[\"left\"]",
                                           "\"closed\":[\"top\",\"bottom\"]"}));
    // An unknown side, a plus with nothing after it, and all four sides shut, which would leave no
    // edge for a car to leave by.
    for (const char* bad : {"north", "left+", "left+right+top+bottom"}) {
        const ToolRun refused = LevelTool(content.Root(), "pool --file " + pool.string() +
                                                              " --iterations 1 --closed " + bad);
        EXPECT_EQ(refused.exitCode, 2) << bad << ": " << refused.output;
        EXPECT_NE(refused.output.find("--closed"), std::string::npos) << refused.output;
    }
}

// Started from deep puzzles, a short search meets deep relatives at once; a fresh one of the
// same length does not. A damaged starting file is named.
TEST(LevelToolCommandTest, PoolStartsFromTheDeepestPuzzlesOfAnotherPool) {
    // Builds a starting file from the records of the project's own pool whose repositioning figure
    // begins with 5 or 6. The inner block closes both streams, so the file is completely written
    // before the tool reads it.
    TempContent content(TempContent::From::Shipped);
    const fs::path deep = content.Root() / "deep.jsonl";
    {
        std::ifstream in(fs::path(UNPARK_SOURCE_DIR) / "tools/levels/puzzle-pool.jsonl");
        std::ofstream out(deep);
        for (std::string line; std::getline(in, line);) {
            for (const char* r : {"\"repositioning\":5", "\"repositioning\":6"})
                if (line.find(r) != std::string::npos) out << line << "\n";
        }
    }
    // Runs the search into a file of its own and returns its lines. Both callers share the seed,
    // budget and limits, so --from is the one difference between them. If no file was written, the
    // stream fails to open and the result is empty.
    auto grow = [&](const std::string& name, const std::string& extra) {
        const fs::path pool = content.Root() / name;
        const ToolRun run = LevelTool(content.Root(), "pool --file " + pool.string() +
                                                          " --seed 1 --iterations 150 --restart 5 --threads 1"
                                                          " --keep-from 4 --sizes 6 6 --max-cars 8" + extra);
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // lambda that returns the lines.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::vector<std::string> lines;
        std::ifstream in(pool);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    const auto started = grow("started.jsonl", " --from " + deep.string());
    EXPECT_FALSE(started.empty());
    // 4 is the floor set by --keep-from, while 5 and 6 are the depths of the starting puzzles.
    for (const auto& line : started) {
        EXPECT_TRUE(line.find("\"repositioning\":4") != std::string::npos ||
                    line.find("\"repositioning\":5") != std::string::npos ||
                    line.find("\"repositioning\":6") != std::string::npos)
            << line;
    }
    // The same search without a starting file reaches no puzzle of depth 4 or more, so the ones
    // found above are owed to --from.
    EXPECT_TRUE(grow("fresh.jsonl", "").empty());

    std::ofstream(deep, std::ios::app) << "{\"level\": 5}\n";
    // The pool file x.jsonl is new, so the name in the message has to be that of the damaged
    // starting file.
    const ToolRun damaged = LevelTool(content.Root(), "pool --file " +
                                                          (content.Root() / "x.jsonl").string() +
                                                          " --iterations 5 --from " + deep.string());
    EXPECT_EQ(damaged.exitCode, 1) << damaged.output;
    EXPECT_NE(damaged.output.find("deep.jsonl line"), std::string::npos) << damaged.output;
}

// The extra yards for the parks: yards with a closed side are left out unread, a missing file or
// a damaged record stops the deal with its name and line, and the shipped set stays.
TEST(LevelToolCommandTest, PartnerYardsSkipClosedOnesAndNameADamagedLine) {
    TempContent content(TempContent::From::Shipped);
    const fs::path pool = fs::path(UNPARK_CONTENT_DIR) / ".." / "tools" / "levels" / "puzzle-pool.jsonl";
    ASSERT_TRUE(fs::exists(pool));
    const fs::path yards = content.Root() / "yards.jsonl";
    // A closed yard's record is not read, so even one whose figures disagree does no harm.
    const std::string closed = R"({"closed":["left"],"cars":1,"fewest":9,"level":{}})";
    // The partner file's path is appended for each run. With 24 levels, a successful deal leaves
    // no file for 451-500.
    const std::string deal = "generate --set --seed 1 --count 24 --parks --pool " + pool.string() +
                             " --partners ";
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        int exitCode;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a damaged open yard", closed + "\n" + closed + "\n{\"level\": 5}\n", 1,
         "yards.jsonl line 3"},
        {"no file", "", 1, "no partner pool"},
        // Last: it replaces the set.
        {"closed yards only", closed + "\n" + closed + "\n", 0, "levels made parks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote; otherwise the case without a file would find the
        // damaged one.
        fs::remove(yards);
        if (!c.text.empty()) std::ofstream(yards) << c.text;
        const ToolRun run = LevelTool(content.Root(), deal + yards.string());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // Checked just for the failing cases, since the successful deal replaces the shipped
        // files.
        if (c.exitCode != 0) EXPECT_TRUE(fs::exists(content.Root() / "levels" / "levels_451-500.json"));
    }
}

}  // namespace
