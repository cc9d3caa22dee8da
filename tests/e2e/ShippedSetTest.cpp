// End to end: the real `unpark` program, headless, lets its bot play the shipped level set
// through input events only. Every level must be won, and no swipe may end anywhere but where
// the level tool's swipe model says. The bot's lines are quoted when something goes wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/model/LevelDatabase.h"
#include "support/CommandRun.h"

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string output;
};

// Runs unpark with these arguments in a data folder of its own; collects its standard output.
ProgramRun RunUnpark(const std::string& arguments) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("unpark-e2e-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string command = std::string(UNPARK_BINARY) + " --headless --autoplay --data-dir " +
                                data.string() + " " + arguments + " 2>/dev/null";
    ProgramRun run;
    const testing_support::CommandRun done = testing_support::RunCommand(command);
    run.exitCode = done.exitCode;
    run.output = done.output;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    std::filesystem::remove_all(data);
    return run;
}

int ShippedLevelCount() {
    const std::string content = UNPARK_CONTENT_DIR;
    engine::Resources::SetContentRoot(content);
    const auto db = LevelDatabase::TryLoad();
    return db ? db->LevelsCount() : 0;
}

// Checks the run's lines: one "level N: won, ..." per level from `first` on, no disagreement.
void ExpectAllWon(const ProgramRun& run, int first, int count) {
    static const std::regex levelLine(
        R"(^level (\d+): ([a-z ]+), (\d+) swipes \(fewest (\d+|unknown)\), ([0-9.]+) s.*)");
    int next = first;
    std::vector<std::string> problems;
    for (const std::string& line : run.lines) {
        std::smatch m;
        if (line.find("disagrees with the model") != std::string::npos ||
            line.find("tutorial step") != std::string::npos ||
            line.find("autoplay: stopped") != std::string::npos) {
            problems.push_back(line);
            continue;
        }
        if (!std::regex_match(line, m, levelLine)) continue;
        EXPECT_EQ(std::stoi(m[1]), next) << line;
        next = std::stoi(m[1]) + 1;
        if (m[2] != "won") problems.push_back(line);
    }
    EXPECT_EQ(next - first, count) << "levels reported";
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_EQ(run.exitCode, 0) << (run.lines.empty() ? std::string("no output") : run.lines.back());
}

TEST(ShippedSetTest, TheFirstLevelsWithTheirTutorialsAreWon) {
    const ProgramRun run = RunUnpark("--count 5");
    ExpectAllWon(run, 1, 5);
}

// The whole shipped set, in blocks of a hundred levels that ctest can run side by side; each
// block starts at its first level as a player who got there would (fewer levels under the
// sanitizers, where the game runs many times slower). Rendering every tenth frame to the null
// backend keeps the runs short; the game itself steps every frame as always.
constexpr int BLOCK = 100;

class EveryShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryShippedLevel, IsWon) {
    const int first = GetParam();
    const int total = ShippedLevelCount();
    ASSERT_GT(total, 0);
    if (first > total) GTEST_SKIP() << "the set has " << total << " levels";
    int count = std::min(BLOCK, total - first + 1);
#ifdef UNPARK_SANITIZED
    if (first > 1) GTEST_SKIP() << "one block is enough under the sanitizers";
    count = std::min(count, 30);
#endif
    const ProgramRun run = RunUnpark("--render-every 10 --from " + std::to_string(first) +
                                     " --count " + std::to_string(count));
    ExpectAllWon(run, first, count);
    if (!run.lines.empty()) ::testing::Test::RecordProperty("summary", run.lines.back());
}

constexpr int BLOCK_STARTS[] = {1, 101, 201, 301, 401};
INSTANTIATE_TEST_SUITE_P(Blocks, EveryShippedLevel, ::testing::ValuesIn(BLOCK_STARTS),
                         [](const auto& info) {
                             return "Levels" + std::to_string(info.param) + "To" +
                                    std::to_string(info.param + BLOCK - 1);
                         });

TEST(ShippedSetTest, TheBlocksCoverTheWholeSet) {
    EXPECT_LE(ShippedLevelCount(), std::size(BLOCK_STARTS) * BLOCK) << "add a block";
}

TEST(ShippedSetTest, BadArgumentsStopWithExitCodeTwo) {
    EXPECT_EQ(RunUnpark("--count 0").exitCode, 2);
    EXPECT_EQ(RunUnpark("--no-such-option").exitCode, 2);
}

}  // namespace
