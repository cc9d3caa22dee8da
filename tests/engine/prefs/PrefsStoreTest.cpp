// Values, kinds, keys and deletion of the preference store, on a real file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "PrefsTestSupport.h"
#include "engine/prefs/PrefsStore.h"
#include "support/LogCapture.h"

namespace {

using engine::PrefsStore;
using prefs_test::RawDb;
using testing_support::ErrorCapture;
using testing_support::ScratchDir;
using namespace std::string_literals;

// Writes typed entries under many keys, reads them back through the same PrefsStore, and repeats
// the reads after closing and opening the file, so that anything held only in memory would be
// missed. SetUp gives each fixture test an open store in a folder of its own, and Reopen is the
// step between writing and checking. Where the file itself matters, a second connection through
// RawDb looks at the table directly. An entry has one kind, int, float or string, and a getter of
// another kind returns the default it was given.
class PrefsStoreTest : public ::testing::Test {
protected:
    // ASSERT needs a function that returns void, which a constructor is not; a failure in SetUp
    // also keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(store.Open(file)); }

    void Reopen() {
        store.Close();
        ASSERT_TRUE(store.Open(file));
    }

    ScratchDir dir;
    std::filesystem::path file = dir / "prefs.db";
    // Declared last, so it is destroyed first, before the folder its file lies in.
    PrefsStore store;
};

TEST_F(PrefsStoreTest, ValuesSurviveCloseAndReopenExactly) {
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            -123.456f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const std::int32_t ints[] = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min()};
    const std::string texts[] = {"",
                                 "plain",
                                 "line\nbreak\ttab",
                                 "nul\0inside"s,
                                 std::string(100000, 'x'),
                                 "Grüße, 停车场 🚗"};

    for (size_t i = 0; i < std::size(floats); ++i) {
        ASSERT_TRUE(store.SetFloat("f" + std::to_string(i), floats[i]));
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        ASSERT_TRUE(store.SetInt("i" + std::to_string(i), ints[i]));
    }
    for (size_t i = 0; i < std::size(texts); ++i) {
        ASSERT_TRUE(store.SetString("s" + std::to_string(i), texts[i]));
    }
    // The test asks only that this comes back as NaN, not for the same bits, so it is kept out of
    // the array.
    ASSERT_TRUE(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    Reopen();

    // The defaults, 7.0 here and 7 and fallback below, are not among the stored values, so a lost
    // entry cannot pass.
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Bit for bit: -0 stays -0 and nothing is rounded through text.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("f" + std::to_string(i), 7.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i];
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(store.GetInt("i" + std::to_string(i), 7), ints[i]);
    }
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(store.GetString("s" + std::to_string(i), "fallback"), texts[i]) << i;
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 7.0f)));
    EXPECT_TRUE(store.HasKey("nan"));
}

TEST_F(PrefsStoreTest, EveryWriteIsCommittedAtOnceInWalMode) {
    ASSERT_TRUE(store.SetInt("coins", 120));
    ASSERT_TRUE(store.SetString("name", "Ann"));

    // A second connection sees the writes while the store is still open: nothing waits in a
    // cache or an open transaction.
    RawDb raw(file);
    // WAL mode is recorded in the file, so a connection that never asked for it reports it too.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = ?1", "coins"), "120");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = ?1", "name"), "Ann");

    ASSERT_TRUE(store.SetInt("coins", 130));
    // The same raw connection reads again and must see 130, not the 120 of its first read.
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = ?1", "coins"), "130");
    // The store reads the file too, not a copy of its own writes.
    raw.Exec("UPDATE prefs SET value = 5 WHERE key = 'coins'");
    EXPECT_EQ(store.GetInt("coins", 0), 5);
}

// What each getter returns for each kind of entry under the key.
struct KindCase {
    const char* name;
    // monostate stands for no entry; the other three choose the setter that the test calls.
    std::variant<std::monostate, std::int32_t, float, std::string> stored;
    std::int32_t expectInt;
    float expectFloat;
    std::string expectString;
};

class PrefsKindTest : public PrefsStoreTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PrefsKindTest, GetterOfAnotherKindReturnsItsDefault) {
    const KindCase& c = GetParam();
    // Each value is written over an entry of another kind: the last setter decides the kind.
    if (auto* i = std::get_if<std::int32_t>(&c.stored)) {
        store.SetString("k", "old");
        store.SetInt("k", *i);
    } else if (auto* f = std::get_if<float>(&c.stored)) {
        store.SetInt("k", 99);
        store.SetFloat("k", *f);
    } else if (auto* s = std::get_if<std::string>(&c.stored)) {
        store.SetFloat("k", 9.5f);
        store.SetString("k", *s);
    } else {
        // The entry is written and then deleted, so this case shows that nothing of it is left,
        // not merely that a fresh store is empty.
        store.SetInt("k", 99);
        store.DeleteKey("k");
    }

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "open" : "after reopen");
        // -5, -5.5 and dflt are not stored by any case, so getting one means the getter fell back.
        // For the string 12, GetInt gives -5: text is not converted to a number.
        EXPECT_EQ(store.GetInt("k", -5), c.expectInt);
        EXPECT_EQ(store.GetFloat("k", -5.5f), c.expectFloat);
        EXPECT_EQ(store.GetString("k", "dflt"), c.expectString);
        EXPECT_EQ(store.HasKey("k"), !std::holds_alternative<std::monostate>(c.stored));
        Reopen();
    }
}

// IntZero and EmptyString hold values that could be mistaken for no entry; they must come back as
// 0 and as empty text, not as the defaults.
INSTANTIATE_TEST_SUITE_P(Kinds, PrefsKindTest,
                         ::testing::Values(KindCase{"Absent", std::monostate{}, -5, -5.5f, "dflt"},
                                           KindCase{"Int", std::int32_t{42}, 42, -5.5f, "dflt"},
                                           KindCase{"IntZero", std::int32_t{0}, 0, -5.5f, "dflt"},
                                           KindCase{"Float", 2.5f, -5, 2.5f, "dflt"},
                                           // A whole-number float is still a float, not an int.
                                           KindCase{"WholeFloat", 3.0f, -5, 3.0f, "dflt"},
                                           KindCase{"String", std::string("12"), -5, -5.5f, "12"},
                                           KindCase{"EmptyString", std::string(), -5, -5.5f, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, KeysAreDataNeverSql) {
    // These would break a store that pasted keys into SQL text, compared them without case,
    // trimmed them or cut them at the first zero byte.
    const std::string keys[] = {
        "'",
        "\"",
        "''",
        "a'b\"c",
        "x'); DROP TABLE prefs; --",
        "' OR '1'='1",
        "?1",
        ":key",
        "%",
        "_",
        "a%",
        "settings_CoinsCountID",
        "settings_coinscountid",  // keys are case-sensitive
        "",
        " ",
        "trailing ",
        "nul\0inside"s,
        "nul"s,
        "ключ",
        "停车场",
        "🚗🚕",
        "e\xcc\x81",  // e + combining acute: not the same bytes as the precomposed form
        "\xc3\xa9",
        std::string(5000, 'k'),
    };
    // Each value contains its key, so two keys that ended up as one entry would show in the value
    // read back.
    for (const auto& key : keys) ASSERT_TRUE(store.SetString(key, "value of " + key));
    Reopen();

    for (const auto& key : keys) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetString(key), "value of " + key) << key;
    }
    // Pattern characters delete only themselves.
    ASSERT_TRUE(store.DeleteKey("%"));
    // In a LIKE pattern, _ fits any single character and % anything at all; here each delete must
    // remove one row.
    ASSERT_TRUE(store.DeleteKey("_"));
    // nul is also the start of the longer key with a zero byte inside, and that one has to
    // survive.
    ASSERT_TRUE(store.DeleteKey("nul"));
    for (const auto& key : keys) {
        const bool deleted = key == "%" || key == "_" || key == "nul";
        EXPECT_EQ(store.HasKey(key), !deleted) << key;
    }
    RawDb raw(file);
    // 24 keys less the 3 deleted leave 21 rows, counted in the table itself, so stray rows would
    // be noticed as well.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), std::to_string(std::size(keys) - 3));
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
    EXPECT_FALSE(store.HasKey("a"));
    // Deleting what is not there is not a failure.
    EXPECT_TRUE(store.DeleteKey("a"));

    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    EXPECT_TRUE(store.HasKey("a"));
    ASSERT_TRUE(store.DeleteKey("a"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_TRUE(store.HasKey("b"));
    Reopen();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetFloat("b"), 2.0f);

    ASSERT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    Reopen();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));

    // The store is fully usable after being emptied.
    ASSERT_TRUE(store.SetInt("a", 4));
    Reopen();
    EXPECT_EQ(store.GetInt("a"), 4);
}

TEST(PrefsStoreClosed, ReturnsDefaultsWritesNothingAndSaysSo) {
    ErrorCapture errors;
    PrefsStore store;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.SetInt("a", 1));
    EXPECT_FALSE(store.SetString("a", "x"));
    EXPECT_EQ(store.GetInt("a", 3), 3);
    EXPECT_EQ(store.GetString("a", "d"), "d");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_FALSE(errors.lines.empty());

    ASSERT_TRUE(store.Open(PrefsStore::MEMORY));
    ASSERT_TRUE(store.SetInt("a", 1));
    EXPECT_EQ(store.GetInt("a", 3), 1);
    store.Close();
    // The 1 was stored a moment ago; once closed, the store answers with the default again, as
    // before the first Open.
    EXPECT_EQ(store.GetInt("a", 3), 3);
}

}  // namespace
