// End to end: the real `unpark` program on a player's folder whose files have been damaged,
// killed at random moments, or made read-only. Progress is never silently changed: it is
// intact, restored from the previous generation, or kept aside and reported; and the game
// always starts and wins a level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/CommandRun.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Returns the raw bytes of a file. One that cannot be opened gives an empty string, so a missing
// file and an empty one look the same to the caller.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// game run is started on them.
void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and error
};

// Runs the game's bot for `count` levels in `data`; as `uid` when not -1 (root's read-only
// folder case needs another user).
GameRun Play(const fs::path& data, int count, int uid = -1) {
    std::string command;
    if (uid >= 0) {
        // The group changes along with the user, and --clear-groups drops root's extra groups,
        // which could otherwise still grant access to the folder.
        command = "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(uid) +
                  " --clear-groups ";
    }
    command += std::string(UNPARK_BINARY) + " --headless --autoplay --count " +
               std::to_string(count) + " --data-dir " + data.string() + " 2>&1";
    const testing_support::CommandRun done = testing_support::RunCommand(command);
    return {done.exitCode, done.output};
}

// Gives -1 for every failure alike: no database, a damaged one, no prefs table or no such key.
int StoredInt(const fs::path& db, const char* key) {
    sqlite3* h = nullptr;
    int value = -1;
    // Opened read-only so that looking at the result neither creates a missing database nor
    // changes the one under test.
    const std::string uri = "file:" + db.string() + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
        }
        // Also reached when prepare failed; finalizing a null statement does nothing.
        sqlite3_finalize(s);
    }
    // Closed on the failure path too, since SQLite usually hands back a handle even when opening
    // fails.
    sqlite3_close_v2(h);
    return value;
}

// The progress the tests compare, gathered from two files: level and coins from the database, the
// number of owned products from the store file. Anything unreadable keeps its default of -1 or 0,
// which the >= checks then see as a loss.
struct Progress {
    int level = -1;
    int coins = -1;
    size_t owned = 0;

    static Progress Of(const fs::path& data) {
        Progress p;
        p.level = StoredInt(data / "prefs.db", "settings_CurrentLevelID");
        p.coins = StoredInt(data / "prefs.db", "settings_CoinsCountID");
        // With exceptions turned off, bad JSON gives a discarded value that is not an object, so
        // owned stays 0.
        const auto store = nlohmann::json::parse(Read(data / "StoreData.dat"), nullptr, false);
        if (store.is_object() && store.contains("unlockedProductsIds")) {
            p.owned = store["unlockedProductsIds"].size();
        }
        return p;
    }
};

std::string Describe(const Progress& p) {
    return "level " + std::to_string(p.level) + ", coins " + std::to_string(p.coins) + ", " +
           std::to_string(p.owned) + " owned";
}

// Looks through the folder at any depth, testing only file names, for the mark of a damaged file
// that was set aside.
bool AnythingAside(const fs::path& data) {
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

// Each test gets a fresh seed folder made by the real program winning three levels, and damages
// only copies of it.
class PlayerDataTest : public ::testing::Test {
protected:
    PlayerDataTest() {
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("unpark-e2e-data-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        seed = root / "seed";
        const GameRun first = Play(seed, 3);
        // A fatal assertion cannot be used in a constructor, so a failed seed run is recorded here
        // and the test body still runs.
        EXPECT_EQ(first.exitCode, 0) << first.output;
        before = Progress::Of(seed);
    }
    ~PlayerDataTest() override {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        fs::remove_all(root, ec);
    }

    // Each name serves once per test, because copying onto existing files throws.
    fs::path Copy(const std::string& name) {
        const fs::path to = root / name;
        fs::copy(seed, to, fs::copy_options::recursive);
        return to;
    }

    fs::path root, seed;
    Progress before;
};

// The position wraps round the size, so short files are hit too: 20 in a 12-byte file changes byte
// 8. Empty input comes back as it was.
std::string FlipBit(std::string bytes, size_t at) {
    if (!bytes.empty()) bytes[at % bytes.size()] ^= 0x04;
    return bytes;
}

// Misspells the first occurrence of the key without changing the length: in unlockedProductsIds
// the character at 19 / 2 = 9 turns from r to s. Bytes without the key come back unchanged.
std::string FlipInKey(std::string bytes, const std::string& key) {
    const size_t at = bytes.find(key);
    if (at != std::string::npos) bytes[at + key.size() / 2] ^= 0x01;
    return bytes;
}

TEST_F(PlayerDataTest, EveryDamagedPlayerFileEndsIntactOrRestoredAndTheGameWins) {
    // Without a stored level and an owned product in the seed, the later checks on them would pass
    // even if that progress were lost.
    ASSERT_GE(before.level, 1);
    ASSERT_GE(before.owned, 1u);
    using Damage = std::function<void(const fs::path&)>;
    // Turns a function on bytes into one that rewrites a file. The last three damages work on the
    // path itself, since they replace the file with something else.
    const auto bytes = [](std::function<std::string(std::string)> f) -> Damage {
        return [f](const fs::path& p) { Write(p, f(Read(p))); };
    };
    const std::vector<std::pair<std::string, Damage>> damages = {
        {"cut to 0", bytes([](std::string) { return std::string(); })},
        {"cut to 1", bytes([](std::string b) { return b.substr(0, 1); })},
        {"cut in half", bytes([](std::string b) { return b.substr(0, b.size() / 2); })},
        {"zeroed", bytes([](std::string b) { return std::string(b.size(), '\0'); })},
        {"random bytes", bytes([](std::string b) {
             // The fixed seed gives the same bytes on every run.
             std::mt19937 r(7);
             for (char& c : b) c = static_cast<char>(r());
             return b;
         })},
        {"a bit flipped in the middle", bytes([](std::string b) { return FlipBit(b, b.size() / 2); })},
        {"a bit flipped near the start", bytes([](std::string b) { return FlipBit(b, 20); })},
        {"a bit flipped in a key name", bytes([](std::string b) {
             // Both keys are tried on whichever file is being damaged; a key it does not hold
             // leaves it alone.
             b = FlipInKey(b, "unlockedProductsIds");
             return FlipInKey(b, "settings_CoinsCountID");
         })},
        {"deeply nested", bytes([](std::string) { return std::string(100000, '['); })},
        {"huge", bytes([](std::string b) { return b + std::string(3 << 20, ' '); })},
        {"a FIFO", [](const fs::path& p) {
             // The name must be free before mkfifo can take it. Opening a FIFO for reading
             // normally waits for a writer, so this case can expose a hang as well as an error.
             fs::remove(p);
             ::mkfifo(p.c_str(), 0600);
         }},
        {"a folder", [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         }},
        {"a dangling link", [](const fs::path& p) {
             fs::remove(p);
             // The target does not exist, so the name is taken although following it finds
             // nothing.
             fs::create_symlink(p.string() + ".gone", p);
         }},
    };
    // What the same run makes of the undamaged folder.
    const fs::path intact = Copy("intact");
    ASSERT_EQ(Play(intact, 1).exitCode, 0);
    // Each case below also plays one level, so its result is compared with this run and not with
    // the seed.
    const Progress reference = Progress::Of(intact);
    const std::vector<std::string> files = {"prefs.db", "StoreData.dat", "Save/SaveData.sav"};
    std::vector<std::string> outcomes;
    int n = 0;
    for (const auto& file : files) {
        for (const auto& [what, damage] : damages) {
            SCOPED_TRACE(file + ", " + what);
            // A new copy for each of the 3 x 13 = 39 cases keeps one damage from affecting the
            // next.
            const fs::path data = Copy("case" + std::to_string(n++));
            damage(data / file);
            const GameRun run = Play(data, 1);
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_THAT(run.output, HasSubstr("1 of 1 levels won"));
            const Progress after = Progress::Of(data);
            // The bound is the seed and not the reference: progress restored from an older
            // generation may end below the undamaged run, but not below what the player had.
            EXPECT_GE(after.level, before.level) << Describe(after);
            EXPECT_GE(after.coins, before.coins) << Describe(after);
            EXPECT_GE(after.owned, before.owned) << Describe(after);
            const bool told = run.output.find("Your progress was restored from") != std::string::npos;
            // Damage that missed everything the game reads may pass unnoticed; any other
            // outcome is reported.
            const bool same = after.level == reference.level && after.coins == reference.coins &&
                              after.owned == reference.owned;
            // Fails only for a silent change: the result differs from the reference, no file was
            // kept aside and no restore was announced.
            EXPECT_TRUE(same || AnythingAside(data) || told) << run.output;
            outcomes.push_back(file + ", " + what + ": " + Describe(after) +
                               (told ? ", restored and told" : "") +
                               (AnythingAside(data) ? ", damaged file kept aside" : ""));
        }
    }
    for (const auto& o : outcomes) std::printf("%s\n", o.c_str());
}

// Killed at random moments while it plays on, over and over in the same folder: the stored
// level and coins never go backwards, and the next start always plays.
TEST_F(PlayerDataTest, KilledAtRandomMomentsProgressNeverGoesBackwards) {
    // One folder serves all the kills, so each start has to cope with whatever the previous kill
    // left behind.
    const fs::path data = Copy("killed");
    // The seed fixes the delays, but the point each kill reaches in the game still depends on the
    // machine's speed.
    std::mt19937 random(2027);
    Progress last = before;
    constexpr int KILLS = 60;  // bounded: each kill is a start-up and a short run
    for (int kill = 0; kill < KILLS; ++kill) {
        // Forked directly instead of using Play, which waits for the run to end and gives no
        // process id to kill.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child becomes the game itself with no shell between, so the signal hits the right
        // process. If exec fails, _exit ends it before it can run the rest of the test or the
        // fixture's clean-up.
        if (child == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execl(UNPARK_BINARY, UNPARK_BINARY, "--headless", "--autoplay", "--count", "100000",
                    "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Waits 30 to 429 ms, to spread the kills over different moments of the run.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 400));
        ::kill(child, SIGKILL);
        // Waiting reaps the child and makes sure it is gone before its files are read.
        int status = 0;
        ::waitpid(child, &status, 0);
        const Progress now = Progress::Of(data);
        EXPECT_GE(now.level, last.level) << "kill " << kill << ": " << Describe(now);
        EXPECT_GE(now.coins, last.coins) << "kill " << kill << ": " << Describe(now);
        EXPECT_GE(now.owned, last.owned) << "kill " << kill << ": " << Describe(now);
        // An unreadable level has already failed the check above; keeping the last readable
        // progress leaves later kills a real value to be measured against.
        if (now.level >= 0) last = now;
    }
    const GameRun run = Play(data, 1);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("1 of 1 levels won"));
    EXPECT_GE(Progress::Of(data).level, last.level);
    std::printf("after %d kills: %s (from %s)\n", KILLS, Describe(Progress::Of(data)).c_str(),
                Describe(before).c_str());
}

// A folder that cannot be written: the real progress is played on, the player is told it
// cannot be saved, and not one byte of the folder changes.
TEST_F(PlayerDataTest, AReadOnlyFolderShowsTheProgressSaysSoAndWritesNothing) {
    const fs::path data = Copy("readonly");
    // Left at -1, Play runs the game as the current user.
    int uid = -1;
    if (::geteuid() == 0) {
        // Root writes anywhere: the folder goes to an unprivileged user who may only read it.
        uid = 65534;
        // The folder modes set below give rights to the owner alone, so this user must own the
        // entries to read them.
        for (const auto& e : fs::recursive_directory_iterator(data)) {
            ::lchown(e.path().c_str(), uid, uid);
        }
        ::chown(data.c_str(), uid, uid);
        ::chown(root.c_str(), 0, 0);
        // The parent stays root's and lets others only list and enter it, so the user can reach
        // the data folder but add nothing beside it.
        fs::permissions(root, fs::perms::owner_all | fs::perms::others_exec |
                                  fs::perms::others_read);
    }
    // The player's files; the log is the program's own.
    const auto snapshot = [&data] {
        // Maps each path to its bytes, so that added, missing and changed files all show up.
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(data)) {
            if (e.is_regular_file() && e.path().filename() != "unpark.log") {
                files[e.path().string()] = Read(e.path());
            }
        }
        return files;
    };
    const auto files = snapshot();
    // Without write permission on the two folders, nothing can be created, renamed or deleted
    // directly in them. The files keep their own modes, so a write in place could still succeed,
    // and the comparison of bytes would catch it.
    fs::permissions(data / "Save", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);

    const GameRun run = Play(data, 1, uid);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("1 of 1 levels won"));
    EXPECT_THAT(run.output, HasSubstr("cannot be saved"));
    // The level played is the stored one, not level 1.
    EXPECT_THAT(run.output, HasSubstr("level " + std::to_string(before.level + 1) + ":"));

    // Write permission has to come back, or an ordinary user's clean-up in the fixture's
    // destructor could not delete the contents.
    fs::permissions(data, fs::perms::owner_all);
    fs::permissions(data / "Save", fs::perms::owner_all);
    const auto now = snapshot();
    // The equal count rules out added files; the loop then finds missing or altered ones.
    EXPECT_EQ(now.size(), files.size());
    for (const auto& [name, bytes] : files) {
        EXPECT_TRUE(now.contains(name) && now.at(name) == bytes) << name << " changed";
    }
}

}  // namespace
