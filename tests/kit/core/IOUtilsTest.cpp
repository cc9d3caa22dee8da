// Encrypted object files: the pinned cipher format, the key setting, the plain twin of the
// debug console, damaged files, plain files, folders and Base64.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Resources.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/IOUtils.h"
#include "support/LogCapture.h"
#include "support/ScratchPrefs.h"

namespace {

using ::testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::ReadBytes;
using testing_support::ScratchPrefs;
using testing_support::WriteBytes;
using Vantor::GameSettingsPrefs;
using Vantor::IOUtils;

// The kit's built-in key and one other; the expected texts below were made once with
//   printf '%s' TEXT | openssl enc -aes-256-ecb -K <hex of the key's 32 bytes> | base64
constexpr const char* BUILT_IN_KEY = "7c1f4e9a2b8d6035e4a9c7b1f0d38e62";
// Also 32 characters, the key length of AES-256. The characters themselves are the key bytes; they
// are not decoded as hex.
constexpr const char* OTHER_KEY = "0123456789abcdef0123456789ABCDEF";

// A small object to save and load. The member names double as the JSON keys, so renaming one
// changes the file format the tests expect.
struct Progress {
    int RewardSliderValue = 0;
    std::string name;
    bool operator==(const Progress&) const = default;
};
// This must stand in the namespace of Progress, where nlohmann::json looks up the conversions.
// This form of the macro throws when a key is missing instead of keeping the member's default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, RewardSliderValue, name)

class IOUtilsTest : public ::testing::Test {
protected:
    // The content root is moved first, then cached assets are dropped, then the key is reset, so
    // the key is next looked up in this test's own folder.
    IOUtilsTest() {
        engine::Resources::SetContentRoot(store.Path() / "content");
        engine::Resources::ClearCache();
        IOUtils::SetKey("");
    }
    // Key, console switch and content root are static state that would leak into later tests. This
    // body runs before the store member is destroyed, so the root no longer points into the
    // scratch folder when that goes.
    ~IOUtilsTest() override {
        IOUtils::SetKey("");
        IOUtils::SetGMEnabled(false);
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        engine::Resources::ClearCache();
    }
    // The asset is written before the cache is cleared, and the key is reset last; in another
    // order the old asset or old key could still be used.
    void ConfigureKey(const nlohmann::json& asset) {
        WriteBytes(store / "content/IOUtils.json", asset.dump());
        engine::Resources::ClearCache();
        IOUtils::SetKey("");  // resolve the key again
    }

    ScratchPrefs store{GameSettingsPrefs::ClearCaches};
    // The name has a non-ASCII letter, which tests UTF-8 on the way through and gives the log
    // checks a distinctive word to look for.
    const Progress progress{40, "Münze"};
};

// ECB uses no IV, so a text and key always give the same output and can be compared with fixed
// strings. Padding fills whole 16-byte blocks: the JSON text has 24 bytes, becomes 32, and so 44
// Base64 characters. Changing any of this would make existing files unreadable.
TEST_F(IOUtilsTest, TheCipherMatchesTheFixedFormat) {
    const std::pair<const char*, const char*> vectors[] = {
        {R"({"RewardSliderValue":40})", "LB255eUIqLIuOOqDRyMhdRyyprrGS5JIHWH3gv2BfGs="},
        {"", "3aFMnzLxXF65fWL5HCiaiA=="},
        {"金币 x5", "Qa+GW7gpS7ddtj3QeR6qmQ=="},
    };
    for (const auto& [clear, base64] : vectors) {
        SCOPED_TRACE(clear);
        EXPECT_EQ(IOUtils::RijndaelEncrypt(clear), base64);
        EXPECT_EQ(IOUtils::RijndaelDecrypt(base64), clear);
    }
}

TEST_F(IOUtilsTest, TheKeyIsASettingWithTheBuiltInKeyAsDefault) {
    const std::string text = R"({"RewardSliderValue":40})";
    const std::string withBuiltIn = "LB255eUIqLIuOOqDRyMhdRyyprrGS5JIHWH3gv2BfGs=";
    const std::string withOther = "bxpb2ab5ydvWMGePFIOtNbCwo3GLL7n/1WwtxCJUK5E=";

    ConfigureKey({{"fileKey", OTHER_KEY}});
    EXPECT_EQ(IOUtils::RijndaelEncrypt(text), withOther);
    // A key given to SetKey wins over the configured one, so text encrypted with the other key no
    // longer decrypts and the call throws.
    EXPECT_THROW(
        {
            IOUtils::SetKey(BUILT_IN_KEY);
            IOUtils::RijndaelDecrypt(withOther);
        },
        IOUtils::DataError);
    IOUtils::SetKey(OTHER_KEY);
    EXPECT_EQ(IOUtils::RijndaelDecrypt(withOther), text);

    ConfigureKey({{"fileKey", ""}});
    EXPECT_EQ(IOUtils::RijndaelEncrypt(text), withBuiltIn);

    LogCapture log;
    // This value has 16 characters, a length AES itself knows, but the kit refuses it and uses the
    // built-in key. The error must name the setting without quoting its value.
    ConfigureKey({{"fileKey", "too-short-secret"}});
    EXPECT_EQ(IOUtils::RijndaelEncrypt(text), withBuiltIn);
    const auto errors = log.Of(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("fileKey"));
    EXPECT_THAT(errors[0], ::testing::Not(HasSubstr("too-short-secret")));
}

TEST_F(IOUtilsTest, NoKeyEverReachesTheLog) {
    // With the console on, file contents are logged as well, so this is the setting in which a key
    // would most easily slip out.
    IOUtils::SetGMEnabled(true);
    LogCapture log;
    ConfigureKey({{"fileKey", OTHER_KEY}});
    ASSERT_TRUE(IOUtils::SaveData(store / "a.sav", progress));
    EXPECT_EQ(IOUtils::ReadData<Progress>(store / "a.sav"), progress);
    EXPECT_THROW(IOUtils::ReadData<Progress>(store / "missing.sav"), IOUtils::DataError);
    IOUtils::SetKey("short");
    // A number where text belongs is another way for the setting to be wrong. The encryption that
    // follows makes sure the key is actually needed after this change.
    ConfigureKey({{"fileKey", 12}});
    IOUtils::RijndaelEncrypt("x");
    EXPECT_FALSE(log.lines.empty());
    for (const char* secret : {OTHER_KEY, BUILT_IN_KEY}) EXPECT_FALSE(log.AnyContains(secret));
}

TEST_F(IOUtilsTest, AnObjectFileIsBase64TextAndReadsBack) {
    const auto path = store / "Save/SaveData.sav";
    LogCapture log;
    ASSERT_TRUE(IOUtils::SaveData(path, progress));
    const std::string bytes = ReadBytes(path);
    // The whole file must match, so a line break, a BOM or any other extra byte fails.
    EXPECT_TRUE(std::regex_match(bytes, std::regex("[A-Za-z0-9+/]+=*"))) << bytes;
    EXPECT_EQ(nlohmann::json::parse(IOUtils::RijndaelDecrypt(bytes)), nlohmann::json(progress));
    EXPECT_EQ(IOUtils::ReadData<Progress>(path), progress);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".json"));
    EXPECT_FALSE(log.AnyContains("Münze"));  // contents are logged only for testers
}

TEST_F(IOUtilsTest, WithTheConsoleOnAPlainJsonTwinIsWrittenAndContentsAreLogged) {
    IOUtils::SetGMEnabled(true);
    const auto path = store / "Save/SaveData.sav";
    LogCapture log;
    ASSERT_TRUE(IOUtils::SaveData(path, progress));
    const std::string json = IOUtils::SerializeObject(progress);
    // The twin's name is the full file name plus ".json", giving SaveData.sav.json, beside the
    // encrypted file and not in place of it.
    EXPECT_EQ(ReadBytes(path.string() + ".json"), json);
    EXPECT_EQ(IOUtils::RijndaelDecrypt(ReadBytes(path)), json);
    EXPECT_EQ(IOUtils::ReadData<Progress>(path), progress);
    const auto info = log.Of(engine::LogType::Log);
    EXPECT_THAT(info, ::testing::Contains("SaveData: " + json));
    EXPECT_THAT(info, ::testing::Contains("ReadData: " + json));
}

TEST_F(IOUtilsTest, AFileThatCannotBeReadFailsWithItsPathAndReason) {
    std::string otherKey;
    {
        // One good file is made under the other key, then the key is reset, so the row below
        // decrypts it with the wrong one.
        IOUtils::SetKey(OTHER_KEY);
        otherKey = IOUtils::RijndaelEncrypt(nlohmann::json(progress).dump());
        IOUtils::SetKey("");
    }
    // Each row fails one stage later than the stage before it: reading, Base64, decryption, JSON
    // parsing, and last the conversion to Progress. The rows past decryption are encrypted with
    // the right key, so they do reach the later stages. An absent bytes value means no file is
    // written.
    const struct {
        const char* what;
        std::optional<std::string> bytes;
        const char* reason;
    } cases[] = {
        {"missing", std::nullopt, "cannot be read"},
        {"bad Base64", "%%%%", "Base64"},
        {"a BOM before the text", "\xEF\xBB\xBF" + IOUtils::RijndaelEncrypt("{}"), "Base64"},
        {"another key", otherKey, "padding"},
        {"not JSON", IOUtils::RijndaelEncrypt("{\"RewardSliderValue\""), "JSON"},
        {"another shape", IOUtils::RijndaelEncrypt(R"({"RewardSliderValue":"x","name":""})"),
         "type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = store / "bad.sav";
        std::filesystem::remove(path);
        if (c.bytes) WriteBytes(path, *c.bytes);
        try {
            IOUtils::ReadData<Progress>(path);
            // Reached only if the read did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const IOUtils::DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path.string()));
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
    }
}

// A crash between writing the temporary file and the rename leaves the old file whole.
TEST_F(IOUtilsTest, PlainFilesAreWrittenAsTheyAreAndALeftoverTemporaryFileDoesNoHarm) {
    const auto path = store / "notes.txt";
    ASSERT_TRUE(IOUtils::SaveData(path, "old text"));
    // Stands for a write that was cut off midway. The read must ignore it, and the next save must
    // get past it and leave no temporary file behind.
    WriteBytes(path.string() + ".tmp", "new te");
    EXPECT_EQ(IOUtils::ReadData(path), "old text");
    ASSERT_TRUE(IOUtils::SaveData(path, std::string("new text\n")));
    EXPECT_EQ(IOUtils::ReadData(path), "new text\n");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    // A missing plain file gives nullopt, unlike ReadData with an object type, which throws
    // DataError.
    EXPECT_EQ(IOUtils::ReadData(store / "none.txt"), std::nullopt);
}

TEST_F(IOUtilsTest, CreatePathMakesEveryFolderAlongThePath) {
    // Only '|' separates the parts here, so the store's own path passes through whole as the first
    // part. The second call uses the default separator and ends in one, which must do no harm.
    IOUtils::CreatePath((store.Path() / "a").string() + "|b|c", '|');
    EXPECT_TRUE(IOUtils::IsDirectoryExists(store / "a/b/c"));
    IOUtils::CreatePath((store.Path() / "x/y/").string());
    EXPECT_TRUE(IOUtils::IsDirectoryExists(store / "x/y"));
    EXPECT_TRUE(IOUtils::CreateDirectory(store / "d"));
    EXPECT_TRUE(IOUtils::IsDirectoryExists(store / "d"));
    EXPECT_FALSE(IOUtils::IsFileExists(store / "d"));
}

// "+/+/" uses the last two characters of the alphabet, 62 and 63, whose bits join to fb ff bf. The
// refused rows have a wrong length, data after padding, a lone character with only 6 bits, white
// space, or the URL alphabet's - and _.
TEST(IOUtilsBase64, DecodesOnlyStrictStandardBase64) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"", std::string()},
        {"TQ==", std::string("M")},
        {"TWE=", std::string("Ma")},
        {"TWFu", std::string("Man")},
        {"+/+/", std::string("\xfb\xff\xbf")},
        {"TWF", std::nullopt},
        {"TQ=a", std::nullopt},
        {"T===", std::nullopt},
        {"TW u", std::nullopt},
        {"TWF\n", std::nullopt},
        {"TW-_", std::nullopt},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IOUtils::FromBase64(text), bytes);
        // Only valid rows are encoded back, which also checks that the encoder writes the padding.
        if (bytes) {
            EXPECT_EQ(IOUtils::ToBase64(*bytes), text);
        }
    }
}

}  // namespace
