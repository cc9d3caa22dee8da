// Readers and writers of player files: bounded JSON and CBOR, reads that refuse what is not a
// regular file, writes that keep the previous generation, and loading with a fallback to it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/FileUtil.h"
#include "engine/core/JsonRead.h"
#include "engine/core/PlayerDataNotice.h"
#include "engine/core/SaveGenerations.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using engine::SaveGenerations;
namespace json = engine::json;
using ::testing::HasSubstr;

// The full length is reserved first, so even the 1.2 MB input below is built without the string
// growing again and again.
std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Masking with 0777 drops the file type bits, so a regular file of st_mode 0100600 compares equal
// to 0600. The struct starts zeroed, and a failed stat therefore yields 0, which matches none of
// the modes expected below. A symlink is followed to its target.
unsigned ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

// Each row trips one limit at a time. 100,000 copies of the five-character object opening make
// 500,000 bytes, under the 1 MiB cap, so only the depth check can refuse them. The last row is a
// flat array of 1,200,003 bytes, which only the size cap can refuse. The 64-level CBOR row is 63
// one-item arrays around an empty one, exactly at the limit.
TEST(JsonReadTest, DepthAndSizeAreCappedWithoutRecursing) {
    const struct {
        const char* what;
        std::string text;
        bool cbor;
        const char* error;  // nullptr: reads
    } cases[] = {
        {"64 levels of arrays", Repeat("[", 64) + Repeat("]", 64), false, nullptr},
        {"65 levels", Repeat("[", 65) + Repeat("]", 65), false, "nested deeper than 64"},
        {"100,000 open brackets", Repeat("[", 100000), false, "nested deeper than 64"},
        {"100,000 objects", Repeat("{\"a\":", 100000), false, "nested deeper than 64"},
        {"CBOR, 64 levels", Repeat("\x81", 63) + "\x80", true, nullptr},
        {"CBOR, 100,000 one-item arrays", Repeat("\x81", 100000) + "\x00", true,
         "nested deeper than 64"},
        {"CBOR, an array claiming 2^64-1 items", std::string("\x9b\xff\xff\xff\xff\xff\xff\xff\xff", 9),
         true, ""},
        {"CBOR cut short", std::string("\xa1\x61", 2), true, "longer than the data"},
        {"CBOR cut inside a string", std::string("\x81\x63" "ab", 4), true, "longer than the data"},
        {"CBOR, 12,000 nested indefinite strings", Repeat("\x7f", 12000), true,
         "a bad chunk in an indefinite string"},
        {"CBOR, an indefinite string of two chunks",
         std::string("\x7f\x61" "a" "\x62" "bc" "\xff", 7), true, nullptr},
        {"CBOR, an indefinite array of maps", std::string("\x9f\xa1\x61" "k" "\x01\xa0\xff", 7),
         true, nullptr},
        {"text cut short", "{\"a\":", false, "unexpected end"},
        {"over 1 MiB", "[" + Repeat("1,", 600000) + "1]", false, "more than the 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only json::ReadError is caught. Running out of stack or throwing another type, such as
        // the library's own parse error, fails the test, so this also pins the one exception type
        // that callers have to handle.
        try {
            const auto value = c.cbor ? json::ParseCbor(c.text) : json::ParseText(c.text);
            // Reached only when the parse returned, so a row that names an error fails here and
            // prints what was read instead.
            EXPECT_EQ(c.error, nullptr) << "read: " << json::Brief(value);
        } catch (const json::ReadError& e) {
            // This has to be an ASSERT: going on with a null error would hand HasSubstr a null
            // pointer to build a string from. It ends the whole test, so the later rows do not
            // run.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.error));
        }
    }
}

TEST(JsonReadTest, BriefNamesContainersBySizeAndCutsScalars) {
    // Only the outermost container is described. The 63 arrays inside it are not printed, so a
    // deeply nested value still gives a short message.
    EXPECT_EQ(json::Brief(json::ParseText(Repeat("[", 64) + Repeat("]", 64))),
              "an array of 1 items");
    // nlohmann reads a braced list of pairs that each start with a string as an object, hence two
    // fields and not an array of two.
    EXPECT_EQ(json::Brief(nlohmann::json{{"a", 1}, {"b", 2}}), "an object of 2 fields");
    EXPECT_EQ(json::Brief(42), "42");
    // The limit counts the whole result: one opening quote, six letters and three dots make 10.
    // The closing quote is lost in the cut.
    EXPECT_EQ(json::Brief(std::string(100, 'x'), 10), "\"xxxxxx...");
}

// Opening a FIFO for reading normally waits until a writer appears, and none ever does here. A
// reader that opened it plainly would hang this test, not fail it.
TEST(FileUtilTest, ReadsRefuseWhatIsNotARegularFileWithoutBlocking) {
    testing_support::ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    // Twice the limit of 1000 passed below, and the expected message has to carry both numbers.
    testing_support::WriteBytes(dir / "big", std::string(2000, 'x'));
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"fifo", "not a regular file"},
        {"folder", "folder"},
        {"dangling", "cannot open"},
        {"missing", "cannot open"},
        {"big", "2000 bytes, more than the 1000 allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, so a message left by the previous row cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(engine::file::ReadAll(dir / c.name, 1000, &error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

// Three writes with Keep::Previous leave "three" in the file and "two" in the backup; "one" is
// gone, because a single older generation is kept. A write with Keep::Nothing replaces the file
// and leaves the backup as it was.
TEST(FileUtilTest, WritesArePrivateAndKeepThePreviousGeneration) {
    testing_support::ScratchDir dir;
    // The test never creates "sub", so the first write has to make the folder itself, and its mode
    // is checked further down.
    const auto file = dir / "sub" / "save.dat";
    using engine::file::Keep;
    ASSERT_TRUE(engine::file::WriteAtomic(file, "one", nullptr, Keep::Previous));
    // The first write has no earlier file to keep, so no backup may appear, not even an empty one.
    EXPECT_FALSE(engine::file::Exists(engine::file::BackupOf(file)));
    ASSERT_TRUE(engine::file::WriteAtomic(file, "two", nullptr, Keep::Previous));
    ASSERT_TRUE(engine::file::WriteAtomic(file, "three", nullptr, Keep::Previous));
    EXPECT_EQ(testing_support::ReadBytes(file), "three");
    EXPECT_EQ(testing_support::ReadBytes(engine::file::BackupOf(file)), "two");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(engine::file::BackupOf(file)), 0600u);
    EXPECT_EQ(ModeOf(file.parent_path()), 0700u);
    // A FIFO planted where the temporary file goes neither blocks nor survives.
    ASSERT_EQ(::mkfifo((file.string() + ".tmp").c_str(), 0600), 0);
    ASSERT_TRUE(engine::file::WriteAtomic(file, "four", nullptr, Keep::Nothing));
    EXPECT_EQ(testing_support::ReadBytes(file), "four");
    // Still "two": had the last write rotated the generations, this would read "three".
    EXPECT_EQ(testing_support::ReadBytes(engine::file::BackupOf(file)), "two");
}

// Without the waits for the disk a write is still whole, private and keeps its generation.
TEST(FileUtilTest, WritesWithoutDiskWaitsStayWholeAndKeepThePreviousGeneration) {
    // A static setting that outlives this test, so it has to be switched back for the tests that
    // run after it in the same process.
    engine::file::SetDurableWrites(false);
    // A guard object and not a call at the end, because a failing ASSERT_TRUE returns from the
    // test early and would skip that call.
    struct Restore {
        ~Restore() { engine::file::SetDurableWrites(true); }
    } restore;
    EXPECT_FALSE(engine::file::DurableWrites());
    testing_support::ScratchDir dir;
    const auto file = dir / "sub" / "save.dat";
    using engine::file::Keep;
    ASSERT_TRUE(engine::file::WriteAtomic(file, "one", nullptr, Keep::Previous));
    ASSERT_TRUE(engine::file::WriteAtomic(file, "two", nullptr, Keep::Previous));
    EXPECT_EQ(testing_support::ReadBytes(file), "two");
    EXPECT_EQ(testing_support::ReadBytes(engine::file::BackupOf(file)), "one");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_FALSE(engine::file::Exists(file.string() + ".tmp"));
}

// The file's reader for these tests: an integer in text; anything else is refused.
struct Counter {
    // -1 means that no bytes were ever accepted; the test with no good generation relies on it.
    int value = -1;
    // The returned function holds a pointer to this Counter, so the Counter must outlive the load
    // that calls it. It refuses bytes by throwing.
    SaveGenerations::Apply Reader() {
        return [this](const std::string& bytes) {
            std::size_t used = 0;
            // stoi throws by itself when the text is empty or does not start with a number. It
            // stops quietly at the first character that does not fit, so "12ab" gives 12 with used
            // at 2 of 4 bytes, and the next line refuses it.
            const int v = std::stoi(bytes, &used);
            if (used != bytes.size()) throw std::runtime_error("not a number");
            // Assigned only after both checks, so refused bytes leave the earlier value untouched.
            value = v;
        };
    }
};

// Each row starts with 42 in the file and 41 in its backup, damages only the file, and expects the
// load to end with 41 both in the reader and at the original path.
TEST(SaveGenerationsTest, ADamagedFileIsSetAsideAndItsPreviousGenerationPutBack) {
    const struct {
        const char* what;
        void (*damage)(const std::filesystem::path&);
        bool aside;  // something lies at the path to be kept
    } cases[] = {
        {"missing", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, false},
        {"empty", [](const std::filesystem::path& p) { testing_support::WriteBytes(p, ""); }, true},
        {"one byte", [](const std::filesystem::path& p) { testing_support::WriteBytes(p, "4"); },
         false},  // "4" reads: a truncation the reader cannot tell (covered by its own checks)
        {"garbage", [](const std::filesystem::path& p) { testing_support::WriteBytes(p, "x\x01y"); },
         true},
        {"a FIFO",
         [](const std::filesystem::path& p) {
             // mkfifo fails when the name is taken, so the good file has to go first. The folder
             // and link rows remove it for the same reason.
             std::filesystem::remove(p);
             ::mkfifo(p.c_str(), 0600);
         },
         true},
        {"a folder",
         [](const std::filesystem::path& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         },
         true},
        {"a dangling link",
         [](const std::filesystem::path& p) {
             std::filesystem::remove(p);
             std::filesystem::create_symlink(p.string() + ".nowhere", p);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScratchDir dir;
        // The notice is shared by the whole process. Without this, a message left by an earlier
        // row or test could be taken for this one's.
        engine::PlayerDataNotice::Reset();
        const auto file = dir / "count.txt";
        ASSERT_TRUE(engine::file::WriteAtomic(file, "41", nullptr, engine::file::Keep::Previous));
        ASSERT_TRUE(engine::file::WriteAtomic(file, "42", nullptr, engine::file::Keep::Previous));
        c.damage(file);
        testing_support::LogCapture log;
        Counter counter;
        const auto outcome = SaveGenerations::Load(file, 100, counter.Reader(), "Test");
        // Cutting "42" to "4" leaves a valid number, so the load takes it as it is and never turns
        // to the backup. The checks for a restored file do not apply to this row.
        if (std::string(c.what) == "one byte") {
            EXPECT_EQ(outcome, SaveGenerations::Outcome::Loaded);
            continue;
        }
        EXPECT_EQ(outcome, SaveGenerations::Outcome::Restored);
        EXPECT_EQ(counter.value, 41);
        EXPECT_EQ(testing_support::ReadBytes(file), "41");  // put back in its place
        // Whatever lay at the path is kept under a new name, be it a FIFO, a folder or a link. The
        // missing row has nothing to keep and must leave no such entry.
        EXPECT_EQ(testing_support::ScratchDir::Starting(dir.Path(), "count.txt.corrupt-").size(),
                  c.aside ? 1u : 0u);
        EXPECT_THAT(engine::PlayerDataNotice::Take(), HasSubstr("Your progress was restored from"));
        // Take empties the notice, so a second call finds nothing and the player is not told
        // twice.
        EXPECT_TRUE(engine::PlayerDataNotice::Take().empty()) << "told once";
    }
    engine::PlayerDataNotice::Reset();
}

// Neither "bad" nor "worse" starts with a number, so the reader throws for both and the load
// reports Lost instead of Restored.
TEST(SaveGenerationsTest, WithNoGoodGenerationBothAreKeptAsideAndTheGameStartsFresh) {
    testing_support::ScratchDir dir;
    engine::PlayerDataNotice::Reset();
    const auto file = dir / "count.txt";
    testing_support::WriteBytes(file, "bad");
    testing_support::WriteBytes(engine::file::BackupOf(file), "worse");
    Counter counter;
    EXPECT_EQ(SaveGenerations::Load(file, 100, counter.Reader(), "Test"),
              SaveGenerations::Outcome::Lost);
    EXPECT_EQ(counter.value, -1);
    // Both files are still in the folder, so a damaged save is moved and not deleted, even when
    // nothing could be read from it.
    EXPECT_EQ(testing_support::ScratchDir::Starting(dir.Path(), "count.txt").size(), 2u);
    EXPECT_THAT(engine::PlayerDataNotice::Take(), HasSubstr("no good copy"));

    // Clears the file, its backup and the copies set aside. With no trace of earlier data the same
    // call must answer Missing, which tells a first launch from a loss.
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    EXPECT_EQ(SaveGenerations::Load(file, 100, counter.Reader(), "Test"),
              SaveGenerations::Outcome::Missing);
    EXPECT_FALSE(engine::PlayerDataNotice::Pending()) << "a first launch says nothing";
}

}  // namespace

namespace {

// The log file: appended to across starts (the log of a crash survives the next launch), a
// warning or error on disk at once, debug lines in the file.
TEST(LogFileTest, AppendsAndFlushesWarningsAtOnce) {
    testing_support::ScratchDir dir;
    const auto file = dir / "unpark.log";
    // Stands for the previous run's log; opening the file in truncating mode would wipe it and
    // fail the prefix check below.
    testing_support::WriteBytes(file, "the last run's lines\n");
    engine::Log::OpenFile(file);
    engine::Log::Debug("a debug line {}", 1);
    engine::Log::Warning("a warning {}", 2);
    // Read while the log is still open, so the lines are found only if they have already left the
    // program's own buffer. The debug line went in before the warning and has to be out by then
    // too.
    const std::string now = testing_support::ReadBytes(file);  // no close, no flush call
    engine::Log::CloseFile();
    // rfind with start 0 can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(now.rfind("the last run's lines\n", 0), 0u) << now;
    EXPECT_THAT(now, HasSubstr("[debug] a debug line 1"));
    EXPECT_THAT(now, HasSubstr("[warning] a warning 2"));
}

}  // namespace
