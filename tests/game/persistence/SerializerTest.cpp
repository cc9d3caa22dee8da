// Serializer: plain and enciphered JSON files in the data folder, the cipher's pinned format,
// missing and unreadable files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/persistence/Serializer.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using Brenvale::Serializer;
using Brenvale::SerializeType;
using ::testing::HasSubstr;
using testing_support::ErrorCapture;
using testing_support::ReadBytes;
using testing_support::ScratchDataDir;
using testing_support::WriteBytes;

// Saves a small struct to a scratch data folder in each serialize type, inspects the raw bytes,
// and reads it back as a whole object compared with the defaulted equality. SerializeToPDP reports
// success as a bool, while DeserializeFromPDP answers a default object when it cannot read the
// file, so the tests also look at the log and the folder to tell what happened. A file that exists
// but cannot be read is renamed with a ".corrupt-" suffix, so a failed read changes the folder and
// has to come after the successful ones. The cipher tests work on strings alone.
struct Wallet {
    int coins = 0;
    std::vector<int> owned;
    std::string name;
    bool operator==(const Wallet&) const = default;
};
// Fields absent from the JSON keep their defaults, but a field of the wrong type still throws. The
// "twelve" case below depends on that to count as unreadable.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Wallet, coins, owned, name)

class SerializerTest : public ::testing::Test {
protected:
    ScratchDataDir dir;
    // Every field differs from its default, so a failed read cannot pass for this wallet. The name
    // needs multi-byte UTF-8, which would show a faulty text conversion.
    const Wallet wallet{120, {0, 10, 19}, "Münze 金币"};
};

TEST_F(SerializerTest, PersistentDataPathIsTheDataFolderWithASlash) {
    EXPECT_EQ(Serializer::persistentDataPath(), dir.Path().string() + "/");
}

TEST_F(SerializerTest, JsonWithoutAKeyIsPlainCompactJsonText) {
    ASSERT_TRUE(Serializer::SerializeToPDP(wallet, "StoreData.dat", SerializeType::Json));
    const std::string text = ReadBytes(dir / "StoreData.dat");
    // The fields come out in alphabetical order, not in the order of declaration, because
    // nlohmann::json keeps object keys sorted.
    EXPECT_EQ(text, R"({"coins":120,"name":"Münze 金币","owned":[0,10,19]})");
    EXPECT_EQ(Serializer::DeserializeFromPDP<Wallet>("StoreData.dat", SerializeType::Json), wallet);
}

TEST_F(SerializerTest, JsonWithAKeyIsEncipheredAndReadsBackOnlyWithThatKey) {
    ASSERT_TRUE(Serializer::SerializeToPDP(wallet, "w.dat", SerializeType::Json, "secret"));
    const std::string bytes = ReadBytes(dir / "w.dat");
    EXPECT_EQ(bytes.find("coins"), std::string::npos);
    EXPECT_EQ(Serializer::Decrypt(bytes, "secret"), nlohmann::json(wallet).dump());
    EXPECT_EQ(Serializer::DeserializeFromPDP<Wallet>("w.dat", SerializeType::Json, "secret"),
              wallet);

    ErrorCapture errors;
    // A wrong key is treated like a damaged file: the caller gets a default object and the file is
    // moved aside with its enciphered bytes intact. The read with the right key therefore has to
    // come first.
    EXPECT_EQ(Serializer::DeserializeFromPDP<Wallet>("w.dat", SerializeType::Json, "other"),
              Wallet{});
    const auto aside = ScratchDataDir::Starting(dir.Path(), "w.dat.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
    errors.One({(dir / "w.dat").string(), aside[0].string()});
}

// Pinned with the OpenSSL command line: PBKDF2-HMAC-SHA1 (salt "Brenvale salt", 1000 rounds,
// 48 bytes: key then IV) and `openssl enc -aes-256-cbc` over the UTF-16LE text.
TEST(SerializerCipher, MatchesTheFixedFormat) {
    struct Vector {
        const char* clear;
        const char* base64;
    };
    // The first text has 13 characters, 26 bytes in UTF-16LE, which padding extends to two 16-byte
    // blocks; their 32 bytes make 44 base64 characters. The second adds characters beyond ASCII,
    // and its emoji takes a surrogate pair.
    const Vector vectors[] = {
        {R"({"coins":120})", "/toUKmwef2QezaciZtIAHatWO89WboF9IvcR7leFEcY="},
        {"Münze 金币 😀", "JfbZIe+o8ys9/8R1FsHJtoQoFfyRg3T6qa3lHhcaJkQ="},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.clear);
        EXPECT_EQ(Serializer::Encrypt(v.clear, "secret"), v.base64);
        EXPECT_EQ(Serializer::Decrypt(v.base64, "secret"), v.clear);
    }
    // Base64 that went through a form field has spaces for its '+'.
    EXPECT_EQ(Serializer::Decrypt("JfbZIe o8ys9/8R1FsHJtoQoFfyRg3T6qa3lHhcaJkQ=", "secret"),
              "Münze 金币 😀");
}

TEST(SerializerCipher, RejectsDamagedText) {
    EXPECT_THROW(Serializer::Decrypt("not base64!", "secret"), std::runtime_error);
    // This text is sound base64 made with another key, so the failure comes after decoding.
    // Decrypt throws in both cases, unlike DeserializeFromPDP, which falls back to a default.
    EXPECT_THROW(Serializer::Decrypt("/toUKmwef2QezaciZtIAHatWO89WboF9IvcR7leFEcY=", "wrong"),
                 std::runtime_error);
}

TEST_F(SerializerTest, AMissingFileGivesADefaultObjectAndIsLoggedOnlyWhenAsked) {
    {
        // Lives in its own block so that it stops listening before the second read, which needs a
        // capture of its own that starts empty.
        ErrorCapture errors;
        EXPECT_EQ(Serializer::DeserializeFromPDP<Wallet>("none.dat", SerializeType::Json),
                  Wallet{});
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(errors.lines[0],
                  "File at path : \"" + (dir / "none.dat").string() + "\" does not exist.");
    }
    ErrorCapture errors;
    // The final false turns the message off, for callers that expect the file to be absent at
    // times.
    EXPECT_EQ(Serializer::DeserializeFromPDP<Wallet>("none.dat", SerializeType::Json, "", false),
              Wallet{});
    EXPECT_TRUE(errors.lines.empty());
}

// Whatever is wrong with the file, its bytes are kept under another name and play goes on.
TEST_F(SerializerTest, AnUnreadableFileIsMovedAsideByteForByteAndADefaultIsUsed) {
    // The junk starts with a zero byte, so its length of 10 is given explicitly; built from the
    // bare literal, the string would end there and be empty.
    const std::pair<const char*, std::string> damaged[] = {
        {"not JSON", "{\"coins\":12"},
        {"JSON of another shape", R"({"coins":"twelve"})"},
        {"binary junk", std::string("\0\xff\x10garbage", 10)},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        WriteBytes(dir / "StoreData.dat", bytes);
        ErrorCapture errors;
        EXPECT_EQ(Serializer::DeserializeFromPDP<Wallet>("StoreData.dat", SerializeType::Json),
                  Wallet{});
        EXPECT_FALSE(std::filesystem::exists(dir / "StoreData.dat"));
        auto aside = ScratchDataDir::Starting(dir.Path(), "StoreData.dat.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        errors.One({(dir / "StoreData.dat").string(), aside[0].string()});
        // The next save writes a new file and leaves the kept one alone.
        ASSERT_TRUE(Serializer::SerializeToPDP(wallet, "StoreData.dat", SerializeType::Json));
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        // Leaves the folder without kept files, so the next round again finds exactly one.
        std::filesystem::remove(aside[0]);
    }
}

TEST_F(SerializerTest, BinaryRoundTripsAndUnknownTypesAreTreatedAsBinary) {
    ASSERT_TRUE(Serializer::SerializeToPDP(wallet, "w.bin", SerializeType::Binary));
    EXPECT_EQ(Serializer::DeserializeFromPDP<Wallet>("w.bin", SerializeType::Binary), wallet);

    ErrorCapture errors;
    const auto unknown = static_cast<SerializeType>(7);
    ASSERT_TRUE(Serializer::SerializeToPDP(wallet, "w.unknown", unknown));
    // Equal bytes show that the unknown value 7 really took the binary path and did not merely
    // produce something it can read back.
    EXPECT_EQ(ReadBytes(dir / "w.unknown"), ReadBytes(dir / "w.bin"));
    EXPECT_EQ(Serializer::DeserializeFromPDP<Wallet>("w.unknown", unknown), wallet);
    // Two lines, one from the save and one from the load.
    EXPECT_EQ(errors.lines, std::vector<std::string>(2, "Serialization type is not found."));
}

TEST_F(SerializerTest, TheXmlFormIsReportedAndWritesNothing) {
    ErrorCapture errors;
    EXPECT_FALSE(Serializer::SerializeToPDP(wallet, "w.xml", SerializeType::Xml));
    EXPECT_FALSE(std::filesystem::exists(dir / "w.xml"));
    errors.One({"XML", (dir / "w.xml").string()});
}

}  // namespace
