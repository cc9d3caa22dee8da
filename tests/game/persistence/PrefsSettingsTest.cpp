// Typed preference store: defaults, write-through forms, restarts, type checks, damaged entries
// and asset errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <regex>

#include "engine/core/GameObject.h"
#include "game/persistence/PrefsInitModule.h"
#include "game/persistence/PrefsSettings.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchPrefs.h"

namespace {

using Brenvale::FieldType;
using Brenvale::Key;
using Brenvale::PrefsSettings;
using nlohmann::json;
using ::testing::HasSubstr;
using testing_support::ErrorCapture;
using testing_support::ScratchPrefs;

// Drives the typed preference store from outside: an asset supplies types and defaults, Init
// installs it and loads saved values, setters write through to engine::Prefs, and getters answer
// from memory. The tests look at both sides, reading the platform entry directly and then
// reopening the store to see what comes back. The installed asset sits in the static
// PrefsSettings::prefsSettings, which outlives a test, so the fixtures reset it. Entries planted
// directly in engine::Prefs become visible only through a load, so they go in before Install or
// are followed by Load. The order of this list matters: the asset's settingInfos are compared with
// it position by position.
constexpr Key ALL_KEYS[] = {Key::Vibration,     Key::Volume,           Key::CurrentLevelID,
                            Key::ActualLevelID, Key::CarSkinID,        Key::EnvironmentSkinID,
                            Key::CoinsCountID,  Key::KeysCountID,      Key::LastKeyPickedLevelID,
                            Key::PeopleSkinID,  Key::CarParticleSkinID};

// An asset that gives every value type a key, so each stored form can be checked.
json AllTypesAsset() {
    // An index counts within the array of its own field type, not across the whole list:
    // PeopleSkinID is Int with index 3, so its default is intSettings[3], which is 19, while
    // CarParticleSkinID is Bool with index 1 and gets false. The keys must stay in this order
    // because FromJson refuses any other. Several types differ from the shipped asset, where
    // CarSkinID for one does not accept strings.
    return json::parse(R"({ "settings": {
      "settingInfos": [
        { "key": "Vibration", "fieldType": "Bool", "index": 0 },
        { "key": "Volume", "fieldType": "Float", "index": 0 },
        { "key": "CurrentLevelID", "fieldType": "Int", "index": 0 },
        { "key": "ActualLevelID", "fieldType": "Long", "index": 0 },
        { "key": "CarSkinID", "fieldType": "String", "index": 0 },
        { "key": "EnvironmentSkinID", "fieldType": "DateTime", "index": 0 },
        { "key": "CoinsCountID", "fieldType": "Double", "index": 0 },
        { "key": "KeysCountID", "fieldType": "Int", "index": 1 },
        { "key": "LastKeyPickedLevelID", "fieldType": "Int", "index": 2 },
        { "key": "PeopleSkinID", "fieldType": "Int", "index": 3 },
        { "key": "CarParticleSkinID", "fieldType": "Bool", "index": 1 }
      ],
      "boolSettings": [ { "defaultValue": true }, { "defaultValue": false } ],
      "floatSettings": [ { "defaultValue": 0.75 } ],
      "intSettings": [ { "defaultValue": 3 }, { "defaultValue": 0 }, { "defaultValue": 0 },
                       { "defaultValue": 19 } ],
      "longSettings": [ { "defaultValue": 5 } ],
      "stringSettings": [ { "defaultValue": "red" } ],
      "dateTimeSettings": [ { "defaultValue": "2024-01-02 03:04:05" } ],
      "doubleSettings": [ { "defaultValue": 2.5 } ]
    } })");
}

std::string Entry(Key key) {
    // Lets a test reach through engine::Prefs the entry that the store itself uses for the key.
    // Tests that pin the naming spell the entry out instead, as in "settings_CoinsCountID".
    return PrefsSettings::EntryName(key);
}

// Whether the platform entry is a text entry (getters answer their fallback for other kinds).
bool IsText(const std::string& name) {
    // One probe is not enough, because a text entry could happen to equal the fallback. An entry
    // holding "\x01" looks absent to the first call, but the second then gets "\x01" rather than
    // "\x02" and reports text. An absent or numeric entry returns both fallbacks and gives false;
    // an empty text differs from both and counts as text.
    return engine::Prefs::GetString(name, "\x01") != "\x01" ||
           engine::Prefs::GetString(name, "\x02") != "\x02";
}

// Gives each test a scratch platform store and the real content folder, but installs no asset. A
// test calls Install itself, so it can plant entries first or check how the store behaves without
// one.
class PrefsSettingsTest : public ::testing::Test {
protected:
    // The prefs member is built before this body runs, so the scratch store is already in place
    // here.
    PrefsSettingsTest() {
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        // Drops resources cached by earlier tests, so that LoadAsset works from the root set just
        // above.
        engine::Resources::ClearCache();
    }
    // The static pointer would otherwise carry this test's values into the next one, and the test
    // that expects no installed asset would fail. The body runs before prefs is destroyed, so the
    // asset goes first.
    ~PrefsSettingsTest() override { PrefsSettings::prefsSettings.reset(); }

    // The shipped asset, or `asset` when given.
    void Install(const json* asset = nullptr) {
        // Init also loads, so entries already in the platform store override the asset's defaults
        // here. The name "test.json" only labels the source for error messages. A null argument
        // selects the shipped asset.
        PrefsSettings::Init(
            asset ? std::make_shared<PrefsSettings>(PrefsSettings::FromJson(*asset, "test.json"))
                  : PrefsSettings::LoadAsset());
    }

    // What a new run does: the store closed and reopened, a fresh asset installed and loaded.
    void Restart(const json* asset = nullptr) {
        // The reopening comes first because Install loads from the store. Installing a new asset
        // object matters as well: the old one still holds the values in memory, and reads from it
        // would pass even if nothing had been written.
        prefs.Restart();
        Install(asset);
    }

    // Supplies the platform store for the whole test; Restart closes and reopens it without losing
    // what was written.
    ScratchPrefs prefs;
};

TEST_F(PrefsSettingsTest, FirstLaunchReadsTheShippedDefaultsAndStoresNothing) {
    Install();
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
    // Checks only that the default is not silence; the exact 1.0 is asserted in the test on
    // mismatched types.
    EXPECT_NE(PrefsSettings::GetFloat(Key::Volume), 0.0f);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CurrentLevelID), 0);
    EXPECT_EQ(PrefsSettings::GetInt(Key::ActualLevelID), 0);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 0);
    EXPECT_EQ(PrefsSettings::GetInt(Key::PeopleSkinID), 19);  // pedestrian skin ids start at 19
    // Runs after the reads above, so it also shows that reading a default does not write it back
    // as an entry.
    for (Key key : ALL_KEYS) EXPECT_FALSE(PrefsSettings::HasKey(key)) << Entry(key);
}

TEST_F(PrefsSettingsTest, ShippedKeysSurviveARestartInTheirPlatformForms) {
    Install();
    // Each value differs from its shipped default (0, true and 1.0), so a read after the restart
    // cannot pass by falling back.
    PrefsSettings::SetInt(Key::CoinsCountID, 120);
    PrefsSettings::SetBool(Key::Vibration, false);
    PrefsSettings::SetFloat(Key::Volume, 0.25f);

    // The fallback of -1 differs from the expected 120, so a missing entry or one of another kind
    // fails here. Ints and floats keep their native platform kind, while a bool becomes the text
    // "False".
    EXPECT_EQ(engine::Prefs::GetInt("settings_CoinsCountID", -1), 120);
    EXPECT_FALSE(IsText("settings_CoinsCountID"));
    EXPECT_EQ(engine::Prefs::GetString("settings_Vibration"), "False");
    EXPECT_EQ(engine::Prefs::GetFloat("settings_Volume", -1.0f), 0.25f);

    Restart();
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 120);
    EXPECT_FALSE(PrefsSettings::GetBool(Key::Vibration));
    // Exact comparison works because 0.25 has an exact binary form and the platform entry is
    // itself a float.
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.25f);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CurrentLevelID), 0);  // untouched keys keep defaults
}

TEST_F(PrefsSettingsTest, EveryValueTypeIsWrittenInItsFormAndReadBackAfterARestart) {
    const json asset = AllTypesAsset();
    Install(&asset);
    // The text form holds whole seconds. Cutting the fraction off first lets the value read back
    // after the restart compare equal to this one.
    const auto when = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    PrefsSettings::SetBool(Key::Vibration, false);
    PrefsSettings::SetBool(Key::CarParticleSkinID, true);
    PrefsSettings::SetFloat(Key::Volume, 0.5f);
    PrefsSettings::SetInt(Key::CurrentLevelID, -7);
    // The smallest 64-bit value is the hard case for reading: its magnitude, 9223372036854775808,
    // is one more than the largest positive value, so parsing the digits first and negating
    // afterwards would overflow.
    PrefsSettings::SetLong(Key::ActualLevelID, std::numeric_limits<std::int64_t>::min());
    PrefsSettings::SetString(Key::CarSkinID, "Grün \"quoted\"");
    PrefsSettings::SetDateTime(Key::EnvironmentSkinID, when);
    // The sum is not the double nearest to 0.3. Text rounded to 15 digits would read "0.3" and
    // come back as a different number, so the stored form needs all 17 digits:
    // 0.30000000000000004.
    PrefsSettings::SetDouble(Key::CoinsCountID, 0.1 + 0.2);

    // Describes the expected platform form of one key. When text is false the value is left empty
    // and not compared; the Int and Float entries are read with their own getters after the loop.
    struct Stored {
        Key key;
        bool text;
        std::string value;  // text entries: the exact text
    };
    const Stored stored[] = {
        {Key::Vibration, true, "False"},
        {Key::CarParticleSkinID, true, "True"},
        {Key::Volume, false, ""},
        {Key::CurrentLevelID, false, ""},
        {Key::ActualLevelID, true, "-9223372036854775808"},
        {Key::CarSkinID, true, "Grün \"quoted\""},
        {Key::EnvironmentSkinID, true, Vantor::GameSettingsPrefs::FormatDateTime(when)},
        {Key::CoinsCountID, true, "0.30000000000000004"},
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(Entry(s.key));
        // The kind is checked apart from the content, because a number stored as text would load
        // under a different rule than a native one.
        EXPECT_EQ(IsText(Entry(s.key)), s.text);
        if (s.text) {
            EXPECT_EQ(engine::Prefs::GetString(Entry(s.key)), s.value);
        }
    }
    EXPECT_EQ(engine::Prefs::GetInt(Entry(Key::CurrentLevelID), 0), -7);
    EXPECT_EQ(engine::Prefs::GetFloat(Entry(Key::Volume), 0.0f), 0.5f);

    // The same asset must be passed again. With the shipped one, keys such as CarSkinID would have
    // another type and the typed getters below would raise.
    Restart(&asset);
    EXPECT_FALSE(PrefsSettings::GetBool(Key::Vibration));
    EXPECT_TRUE(PrefsSettings::GetBool(Key::CarParticleSkinID));
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.5f);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CurrentLevelID), -7);
    EXPECT_EQ(PrefsSettings::GetLong(Key::ActualLevelID), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(PrefsSettings::GetString(Key::CarSkinID), "Grün \"quoted\"");
    EXPECT_EQ(PrefsSettings::GetDateTime(Key::EnvironmentSkinID), when);
    EXPECT_EQ(PrefsSettings::GetDouble(Key::CoinsCountID), 0.1 + 0.2);  // exact, not rounded
}

// The kit's "Volume" preference names the same stored float; each store reads it on its own.
TEST_F(PrefsSettingsTest, VolumeIsTheSameEntryAsTheKitVolume) {
    // Planted before Install, because Install is what loads it into the typed store.
    engine::Prefs::SetFloat("settings_Volume", 0.4f);
    Install();
    // The kit keeps its own static caches, so a Volume read earlier in the process could hide the
    // planted 0.4.
    Vantor::GameSettingsPrefs::ClearCaches();
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.4f);
    EXPECT_EQ(Vantor::GameSettingsPrefs::GetFloat("Volume", 1.0f), 0.4f);
    // Removes the 0.4 that the kit has just read, so later tests do not meet it.
    Vantor::GameSettingsPrefs::ClearCaches();
}

TEST_F(PrefsSettingsTest, ReadsComeFromMemoryUntilTheNextLoad) {
    Install();
    PrefsSettings::SetInt(Key::CoinsCountID, 10);
    // Changes the platform entry alone. The getter still answers 10, the value cached by SetInt,
    // until Load replaces it with 999.
    engine::Prefs::SetInt("settings_CoinsCountID", 999);  // behind the store's back
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 10);
    PrefsSettings::Load();
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 999);
}

TEST_F(PrefsSettingsTest, AKeyOfAnotherTypeRaisesAndChangesNothing) {
    Install();
    const auto now = std::chrono::system_clock::now();
    // Runs against the shipped asset, and a type has to match exactly. Even conversions that lose
    // nothing are refused: GetLong on an Int key and GetDouble on a Float key raise just as
    // GetBool on an Int does. Getters and setters are both covered, since each has to make the
    // check itself.
    const std::vector<std::pair<const char*, std::function<void()>>> misuses = {
        {"GetInt(Volume)", [] { PrefsSettings::GetInt(Key::Volume); }},
        {"SetInt(Volume)", [] { PrefsSettings::SetInt(Key::Volume, 3); }},
        {"GetBool(CoinsCountID)", [] { PrefsSettings::GetBool(Key::CoinsCountID); }},
        {"SetBool(CoinsCountID)", [] { PrefsSettings::SetBool(Key::CoinsCountID, true); }},
        {"SetFloat(Vibration)", [] { PrefsSettings::SetFloat(Key::Vibration, 0.0f); }},
        {"GetLong(CurrentLevelID)", [] { PrefsSettings::GetLong(Key::CurrentLevelID); }},
        {"SetLong(CurrentLevelID)", [] { PrefsSettings::SetLong(Key::CurrentLevelID, 4); }},
        {"SetString(CarSkinID)", [] { PrefsSettings::SetString(Key::CarSkinID, "1"); }},
        {"GetDouble(Volume)", [] { PrefsSettings::GetDouble(Key::Volume); }},
        {"SetDateTime(ActualLevelID)",
         [now] { PrefsSettings::SetDateTime(Key::ActualLevelID, now); }},
        {"GetDateTime(ActualLevelID)", [] { PrefsSettings::GetDateTime(Key::ActualLevelID); }},
    };
    for (const auto& [name, misuse] : misuses) {
        SCOPED_TRACE(name);
        // A try block is used in place of EXPECT_THROW so that the message can be compared too. An
        // exception of another type is not caught here and fails the test.
        try {
            misuse();
            ADD_FAILURE() << "no error raised";
        } catch (const PrefsSettings::TypeError& e) {
            EXPECT_STREQ(e.what(), "Incorrect settings type");
        }
    }
    // A setter that wrote before checking the type would leave an entry behind. The reads that
    // follow make the same check in memory: Volume is still 1.0, not the 3 that SetInt was given.
    for (Key key : ALL_KEYS) EXPECT_FALSE(PrefsSettings::HasKey(key)) << Entry(key);
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 1.0f);
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
    EXPECT_EQ(PrefsSettings::GetInt(Key::CurrentLevelID), 0);
}

TEST_F(PrefsSettingsTest, RemoveKeyKeepsTheValueInMemoryUntilLoadGivesTheDefault) {
    Install();
    PrefsSettings::SetInt(Key::CoinsCountID, 120);
    // Deletes only the platform entry. The cached 120 stays until Load finds no entry for the key
    // and puts back the asset's default of 0.
    PrefsSettings::RemoveKey(Key::CoinsCountID);
    EXPECT_FALSE(PrefsSettings::HasKey(Key::CoinsCountID));
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 120);
    PrefsSettings::Load();
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 0);
}

// Entries the store never writes: each is reported by name and value, the default is used, the
// entry stays as it was, and the other keys still load.
TEST_F(PrefsSettingsTest, AnEntryThatDoesNotReadAsItsTypeFallsBackToTheDefault) {
    const json asset = AllTypesAsset();
    // One damaged entry. plant writes it under the given name, expectDefault reads the key through
    // the typed store, and expectUntouched reads the platform entry again to show that loading did
    // not repair or delete it.
    struct Case {
        Key key;
        std::function<void(const std::string&)> plant;
        std::string shown;  // what the log line quotes ("" when the kind differs)
        std::function<void()> expectDefault;
        std::function<void(const std::string&)> expectUntouched;
    };
    // Captures the text by value, because the returned function outlives this call.
    auto text = [](std::string t) {
        return [t](const std::string& name) { engine::Prefs::SetString(name, t); };
    };
    auto textStays = [](std::string t) {
        return [t](const std::string& name) { EXPECT_EQ(engine::Prefs::GetString(name), t); };
    };
    // Two kinds of damage are mixed. Some entries are text that does not parse: "12abc" has
    // trailing letters, "1,5" a decimal comma, and the row of twenty nines exceeds the 64-bit
    // maximum 9223372036854775807. Others have the wrong platform kind, so the text "7" is refused
    // for an Int key although its digits would parse. The int 0 planted for Vibration must give
    // the default true, which tells a fallback apart from a conversion of 0 to false.
    const Case cases[] = {
        {Key::Vibration, text("yes"), "\"yes\"",
         [] { EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration)); }, textStays("yes")},
        {Key::Vibration, [](const std::string& n) { engine::Prefs::SetInt(n, 0); }, "",
         [] { EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration)); },
         [](const std::string& n) { EXPECT_EQ(engine::Prefs::GetInt(n, -1), 0); }},
        {Key::ActualLevelID, text("12abc"), "\"12abc\"",
         [] { EXPECT_EQ(PrefsSettings::GetLong(Key::ActualLevelID), 5); }, textStays("12abc")},
        {Key::ActualLevelID, text("99999999999999999999"), "\"99999999999999999999\"",
         [] { EXPECT_EQ(PrefsSettings::GetLong(Key::ActualLevelID), 5); },
         textStays("99999999999999999999")},
        {Key::CoinsCountID, text("1,5"), "\"1,5\"",
         [] { EXPECT_EQ(PrefsSettings::GetDouble(Key::CoinsCountID), 2.5); }, textStays("1,5")},
        {Key::EnvironmentSkinID, text("31/12/2024"), "\"31/12/2024\"",
         [] {
             EXPECT_EQ(Vantor::GameSettingsPrefs::FormatDateTime(
                           PrefsSettings::GetDateTime(Key::EnvironmentSkinID)),
                       "2024-01-02 03:04:05");
         },
         textStays("31/12/2024")},
        {Key::CurrentLevelID, text("7"), "",
         [] { EXPECT_EQ(PrefsSettings::GetInt(Key::CurrentLevelID), 3); }, textStays("7")},
        {Key::Volume, text("0.5"), "",
         [] { EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.75f); }, textStays("0.5")},
    };
    for (const auto& c : cases) {
        const std::string name = Entry(c.key);
        SCOPED_TRACE(name + " " + c.shown);
        // Several cases share a key, and an entry left from the previous case would add its own
        // error line.
        engine::Prefs::DeleteAll();
        c.plant(name);
        // 21 differs from the default 19, so reading it back proves that this key was loaded after
        // its damaged neighbour had been reported.
        engine::Prefs::SetInt(Entry(Key::PeopleSkinID), 21);  // a sound entry beside it
        // Must exist before Install, since the errors are logged while the values load.
        ErrorCapture errors;
        Install(&asset);
        // Asks for a single line naming the entry, so a damaged entry that is reported twice fails
        // as well.
        const std::string line = errors.One({name});
        if (!c.shown.empty()) {
            EXPECT_THAT(line, HasSubstr(c.shown));
        }
        c.expectDefault();
        c.expectUntouched(name);
        EXPECT_EQ(PrefsSettings::GetInt(Key::PeopleSkinID), 21);
    }
}

TEST_F(PrefsSettingsTest, TextFormsOtherWritersUseAreAccepted) {
    const json asset = AllTypesAsset();
    struct Case {
        Key key;
        const char* text;
        std::function<void()> expect;
    };
    // These forms differ from what the store writes but mean the same: bools ignore case and
    // surrounding spaces, a long may carry a plus sign, and a double may use an exponent, so
    // "1E-3" gives 0.001. The empty string is a value of its own and must not turn into the
    // default "red".
    const Case cases[] = {
        {Key::Vibration, "false", [] { EXPECT_FALSE(PrefsSettings::GetBool(Key::Vibration)); }},
        {Key::Vibration, " FALSE ", [] { EXPECT_FALSE(PrefsSettings::GetBool(Key::Vibration)); }},
        {Key::CarParticleSkinID, "true",
         [] { EXPECT_TRUE(PrefsSettings::GetBool(Key::CarParticleSkinID)); }},
        {Key::ActualLevelID, "+42",
         [] { EXPECT_EQ(PrefsSettings::GetLong(Key::ActualLevelID), 42); }},
        {Key::ActualLevelID, "-9223372036854775808",
         [] { EXPECT_EQ(PrefsSettings::GetLong(Key::ActualLevelID), INT64_MIN); }},
        {Key::CoinsCountID, "1E-3",
         [] { EXPECT_EQ(PrefsSettings::GetDouble(Key::CoinsCountID), 0.001); }},
        {Key::CoinsCountID, "-0.25",
         [] { EXPECT_EQ(PrefsSettings::GetDouble(Key::CoinsCountID), -0.25); }},
        {Key::CarSkinID, "", [] { EXPECT_EQ(PrefsSettings::GetString(Key::CarSkinID), ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Entry(c.key) + " = \"" + c.text + "\"");
        engine::Prefs::DeleteAll();
        engine::Prefs::SetString(Entry(c.key), c.text);
        ErrorCapture errors;
        Install(&asset);
        // The value alone would not be enough: a form that is read correctly but also logged as
        // damaged should fail.
        EXPECT_TRUE(errors.lines.empty()) << ::testing::PrintToString(errors.lines);
        c.expect();
    }
}

TEST_F(PrefsSettingsTest, DateTimesRoundTripToTheSecondAndBadTextIsRefused) {
    const json asset = AllTypesAsset();
    Install(&asset);
    // Keeps its fraction of a second on purpose, to show that the setter drops it.
    const auto now = std::chrono::system_clock::now();
    PrefsSettings::SetDateTime(Key::EnvironmentSkinID, now);
    const auto expected = std::chrono::floor<std::chrono::seconds>(now);
    // Read without a restart, so the value in memory is already cut to the second and agrees with
    // what a later run will load.
    EXPECT_EQ(PrefsSettings::GetDateTime(Key::EnvironmentSkinID), expected);
    EXPECT_TRUE(std::regex_match(engine::Prefs::GetString(Entry(Key::EnvironmentSkinID)),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    Restart(&asset);
    EXPECT_EQ(PrefsSettings::GetDateTime(Key::EnvironmentSkinID), expected);

    // The text overload parses its argument first; a valid text ends up in the entry unchanged.
    PrefsSettings::SetDateTime(Key::EnvironmentSkinID, std::string_view("2030-06-01 12:00:00"));
    EXPECT_EQ(engine::Prefs::GetString(Entry(Key::EnvironmentSkinID)), "2030-06-01 12:00:00");

    ErrorCapture errors;
    // February 30 has the right shape but is not a calendar date, so checking the digits alone
    // would let it through. The setter logs the text and the entry name instead of throwing, and
    // the previous value stays both in the entry and in memory.
    PrefsSettings::SetDateTime(Key::EnvironmentSkinID, std::string_view("2030-02-30 12:00:00"));
    errors.One({"2030-02-30 12:00:00", Entry(Key::EnvironmentSkinID)});
    EXPECT_EQ(engine::Prefs::GetString(Entry(Key::EnvironmentSkinID)), "2030-06-01 12:00:00");
    EXPECT_EQ(Vantor::GameSettingsPrefs::FormatDateTime(
                  PrefsSettings::GetDateTime(Key::EnvironmentSkinID)),
              "2030-06-01 12:00:00");
}

TEST_F(PrefsSettingsTest, SaveWritesEveryKeyThroughAgain) {
    const json asset = AllTypesAsset();
    Install(&asset);
    PrefsSettings::SetInt(Key::PeopleSkinID, 22);
    // Texts longer than a short-string buffer: Save hands the cached values back in, and the
    // store once got the freed old buffer.
    const std::string skin = "a-skin-name-longer-than-fifteen-characters";
    PrefsSettings::SetString(Key::CarSkinID, skin);
    // Empties the platform store while the values stay in memory, so an entry found after Save can
    // only have been written by Save.
    engine::Prefs::DeleteAll();
    PrefsSettings::Save();
    // Covers keys that were not set in this test too: Save stores their defaults as entries,
    // unlike a first launch, which stores nothing.
    for (Key key : ALL_KEYS) EXPECT_TRUE(PrefsSettings::HasKey(key)) << Entry(key);
    EXPECT_EQ(engine::Prefs::GetString(Entry(Key::CarSkinID)), skin);
    EXPECT_EQ(engine::Prefs::GetString(Entry(Key::EnvironmentSkinID)), "2024-01-02 03:04:05");
    Restart(&asset);
    EXPECT_EQ(PrefsSettings::GetInt(Key::PeopleSkinID), 22);
    EXPECT_EQ(PrefsSettings::GetString(Key::CarSkinID), skin);
    EXPECT_EQ(PrefsSettings::GetLong(Key::ActualLevelID), 5);
}

TEST_F(PrefsSettingsTest, WithoutAnInstalledAssetEveryOperationFails) {
    EXPECT_THROW(PrefsSettings::GetInt(Key::CoinsCountID), std::logic_error);
    EXPECT_THROW(PrefsSettings::SetInt(Key::CoinsCountID, 1), std::logic_error);
    EXPECT_THROW(PrefsSettings::Load(), std::logic_error);
    // The exception among these calls: without an asset HasKey answers false and does not throw.
    EXPECT_FALSE(PrefsSettings::HasKey(Key::CoinsCountID));
}

TEST_F(PrefsSettingsTest, MisconfiguredIndexesRaiseIndexErrors) {
    // The asset starts out valid and is damaged in memory, because FromJson would already refuse
    // an index past its array.
    auto asset = std::make_shared<PrefsSettings>(PrefsSettings::FromJson(AllTypesAsset(), "t"));
    asset->settings.settingInfos[2].index = 40;  // past intSettings
    // Assigned directly, without Init, so that no load runs and the getter is the first to meet
    // the index. intSettings has 4 entries, so 40 is out of range.
    PrefsSettings::prefsSettings = asset;
    EXPECT_THROW(PrefsSettings::GetInt(Key::CurrentLevelID), std::out_of_range);
    // The asset has 11 infos at positions 0 to 10, so 11 is the first value past the end.
    EXPECT_THROW(PrefsSettings::GetSettingInfo(static_cast<Key>(11)), std::out_of_range);
}

TEST(PrefsSettingsAsset, ErrorsNameTheFileTheFieldAndTheValue) {
    // damage changes one place in a sound asset, and fragments lists what the error text must
    // contain: the path of the field, the value found and, for some cases, what was expected.
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        std::vector<std::string> fragments;
    };
    // Each case breaks one rule of FromJson. Erasing info 10 leaves ten, and the message has to
    // give the required 11. Index 4 is the first one past intSettings, whose valid range is 0 to
    // 3. The default 3000000000 is a sound JSON number but exceeds the 32-bit maximum 2147483647,
    // so it has to be refused, not wrapped.
    const Case cases[] = {
        {"a key missing",
         [](json& j) { j["settings"]["settingInfos"].erase(10); },
         {"settings.settingInfos", "11 entries"}},
        {"keys out of order",
         [](json& j) { j["settings"]["settingInfos"][3]["key"] = "CarSkinID"; },
         {"settings.settingInfos[3].key", "\"CarSkinID\"", "ActualLevelID"}},
        {"an index past its array",
         [](json& j) { j["settings"]["settingInfos"][2]["index"] = 4; },
         {"settings.settingInfos[2].index", "= 4", "intSettings (4 entries)"}},
        {"an unknown field type",
         [](json& j) { j["settings"]["settingInfos"][0]["fieldType"] = "Integer"; },
         {"settings.settingInfos[0].fieldType", "\"Integer\""}},
        {"a default of the wrong type",
         [](json& j) { j["settings"]["intSettings"][1]["defaultValue"] = "zero"; },
         {"settings.intSettings[1].defaultValue", "\"zero\""}},
        {"an int default out of range",
         [](json& j) { j["settings"]["intSettings"][0]["defaultValue"] = 3000000000LL; },
         {"settings.intSettings[0].defaultValue", "3000000000"}},
        {"a date-time default that is no date-time",
         [](json& j) { j["settings"]["dateTimeSettings"][0]["defaultValue"] = "yesterday"; },
         {"settings.dateTimeSettings[0].defaultValue", "\"yesterday\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each case, so one case's damage does not carry over and trigger an
        // earlier error in the next.
        json asset = AllTypesAsset();
        c.damage(asset);
        try {
            PrefsSettings::FromJson(asset, "content/Broken.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            EXPECT_THAT(e.what(), HasSubstr("content/Broken.json"));
            for (const auto& f : c.fragments) EXPECT_THAT(e.what(), HasSubstr(f));
        }
    }
}

TEST(PrefsSettingsAsset, TheShippedAssetDeclaresEveryKeyInOrder) {
    // This test has no fixture, so it sets the content root and clears the cache itself.
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    engine::Resources::ClearCache();
    const auto asset = PrefsSettings::LoadAsset();
    // An ASSERT, because the loop below indexes settingInfos by the length of ALL_KEYS and would
    // run past a shorter list.
    ASSERT_EQ(asset->settings.settingInfos.size(), std::size(ALL_KEYS));
    for (std::size_t i = 0; i < std::size(ALL_KEYS); ++i) {
        EXPECT_EQ(asset->settings.settingInfos[i].key, ALL_KEYS[i]);
    }
    EXPECT_EQ(asset->settings.settingInfos[1].fieldType, FieldType::Float);
}

// Builds on EngineFixture because the module is given a GameObject. The scratch store and the
// reset of the static asset serve the same purpose as in PrefsSettingsTest.
class PrefsInitModuleTest : public testing_support::EngineFixture {
protected:
    PrefsInitModuleTest() {
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        engine::Resources::ClearCache();
    }
    ~PrefsInitModuleTest() override { PrefsSettings::prefsSettings.reset(); }
    ScratchPrefs prefs;
};

TEST_F(PrefsInitModuleTest, CreateComponentInstallsTheAssetAndLoadsSavedValues) {
    // Saved before the module runs, so finding 55 at the end shows that CreateComponent loads
    // values as well as installing the asset, whose default is 0.
    engine::Prefs::SetInt("settings_CoinsCountID", 55);
    Brenvale::PrefsInitModule module;
    EXPECT_EQ(module.moduleName, "Prefs Settings");
    engine::GameObject* initialiser = engine::GameObject::Create("Initialiser");
    module.CreateComponent(*initialiser);
    ASSERT_NE(PrefsSettings::prefsSettings, nullptr);
    // Compares pointers: the module and the static store must share one object, not hold equal
    // copies.
    EXPECT_EQ(PrefsSettings::prefsSettings, module.prefsSettings);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 55);
}

}  // namespace
