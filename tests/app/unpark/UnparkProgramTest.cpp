// The unpark program's exit codes: a run that was asked for an output and did not produce it
// fails, so scripts never take a missing screenshot for a good one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

int RunUnpark(const std::string& arguments, const fs::path& data) {
    const std::string command = std::string(UNPARK_BINARY) + " --data-dir '" + data.string() +
                                "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct OutputCase {
    const char* name;
    const char* mode;  // extra options
    // Where the screenshot goes, relative to the scratch folder.
    const char* screenshot;
};

class ScreenshotExitTest : public testing::TestWithParam<OutputCase> {
protected:
    testing_support::ScratchDir scratch;
};

TEST_P(ScreenshotExitTest, ExitsZeroExactlyWhenTheFileWasWritten) {
    const OutputCase& c = GetParam();
    // A plain file where a folder is expected: unwritable even for root.
    std::ofstream(scratch.Path() / "not-a-folder") << "x";
    const fs::path shot = scratch.Path() / c.screenshot;
    const int code = RunUnpark(std::string(c.mode) + " --frames 3 --screenshot '" +
                                   shot.string() + "'",
                               scratch.Path() / "data");
    const bool written = fs::exists(shot) && fs::file_size(shot) > 0;
    EXPECT_EQ(code == 0, written) << "exit code " << code;
    EXPECT_NE(code, -1) << "the program did not end normally";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ScreenshotExitTest,
    testing::Values(OutputCase{"headless", "--headless", "shot.png"},
                    OutputCase{"headless_unwritable", "--headless", "not-a-folder/shot.png"},
                    OutputCase{"headless_no_folder", "--headless", "missing/deeper/shot.png"},
                    OutputCase{"window", "", "shot.png"},
                    OutputCase{"window_unwritable", "", "not-a-folder/shot.png"}),
    [](const testing::TestParamInfo<OutputCase>& i) { return std::string(i.param.name); });

}  // namespace
