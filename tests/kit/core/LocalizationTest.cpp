// The localisation table and its term lookup: the shipped asset, languages chosen by name or
// code, fallbacks, malformed assets, texts that follow the language.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/core/Localization.h"
#include "kit/core/LocalizationText.h"
#include "support/EngineFixture.h"

namespace {

using Vantor::Localization;
using Vantor::LocalizationTable;

// Checks the term table from parsing to the text shown on screen. Tests either use the shipped
// asset, found under the content root, or hand a small table built from inline JSON to SetTable,
// then pick a language and look terms up. The table, the current language and its listeners are
// reached through static calls, so the fixture resets that state before and after each test. The
// last tests follow a language change outwards, to a text component and to plain listeners.
class LocalizationTest : public testing_support::EngineFixture {
protected:
    LocalizationTest() {
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        Localization::Reset();
    }
    ~LocalizationTest() override { Localization::Reset(); }
    static std::unique_ptr<LocalizationTable> Table(const char* json) {
        // Text that is not JSON at all would already throw in nlohmann's parse, so the tables
        // given here are valid JSON and only their content is judged. The file name is passed
        // along for the error messages.
        return LocalizationTable::Parse(nlohmann::json::parse(json), "Localization.json");
    }
};

TEST_F(LocalizationTest, TheShippedTableHasThePageTermsInEnglishAndChinese) {
    // This is asserted rather than expected because the lookups below tell nothing without a
    // table.
    ASSERT_NE(Localization::Table(), nullptr);
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    for (const char* term : {"Level", "GetReward", "NewItemUnlocked", "Unlock get"}) {
        for (const char* language : {"English", "Chinese (Simplified)", "Chinese (Traditional)"}) {
            Localization::SetCurrentLanguage(language);
            std::string text;
            // TryGetTranslation looks at the current language only. GetTranslation would hide a
            // missing Chinese text, since it falls back to the first language and then to the term
            // itself.
            EXPECT_TRUE(Localization::TryGetTranslation(term, text)) << term << " " << language;
            EXPECT_FALSE(text.empty());
        }
    }
    Localization::SetCurrentLanguage("Chinese (Simplified)");
    EXPECT_EQ(Localization::GetTranslation("Level"), "关卡");
    EXPECT_EQ(Localization::CurrentLanguageCode(), "zh-CN");
}

TEST_F(LocalizationTest, LanguagesAreFoundByNameOrCodeIgnoringTheRegionWhenAsked) {
    // The order of the list matters: "Chinese" and "zh" fit both Chinese entries, and the first
    // one listed is taken.
    Localization::SetTable(Table(R"json({"languages": [{"name": "English", "code": "en"},
        {"name": "Chinese (Simplified)", "code": "zh-CN"},
        {"name": "Chinese (Traditional)", "code": "zh-TW"}]})json"));
    EXPECT_EQ(Localization::GetSupportedLanguage("Chinese (Traditional)"), "Chinese (Traditional)");
    EXPECT_EQ(Localization::GetSupportedLanguage("zh-TW"), "Chinese (Traditional)");
    EXPECT_EQ(Localization::GetSupportedLanguage("Chinese"), "Chinese (Simplified)");
    EXPECT_EQ(Localization::GetSupportedLanguage("zh"), "Chinese (Simplified)");
    // No entry has the code "en-GB", but without its region it matches "en". With false as the
    // second argument the region counts, and the answer is an empty string.
    EXPECT_EQ(Localization::GetSupportedLanguage("en-GB"), "English");
    EXPECT_EQ(Localization::GetSupportedLanguage("en-GB", false), "");
    EXPECT_EQ(Localization::GetSupportedLanguage("German"), "");
}

TEST_F(LocalizationTest, MissingTextsFallBackToTheFirstLanguageThenToTheTermWithOneWarning) {
    Localization::SetTable(Table(R"json({"languages": [{"name": "English", "code": "en"},
        {"name": "Chinese (Simplified)", "code": "zh-CN"}],
        "terms": {"Both": {"en": "Both", "zh-CN": "都"}, "OnlyEnglish": {"en": "Only"}}})json"));
    Localization::SetCurrentLanguage("Chinese (Simplified)");
    std::string text;
    EXPECT_FALSE(Localization::TryGetTranslation("OnlyEnglish", text));
    EXPECT_EQ(Localization::GetTranslation("OnlyEnglish"), "Only");
    EXPECT_EQ(Localization::GetTranslation("Both"), "都");
    // A language the table lacks is kept; its texts come from the first language.
    Localization::SetCurrentLanguage("Klingon");
    EXPECT_EQ(Localization::CurrentLanguage(), "Klingon");
    EXPECT_EQ(Localization::CurrentLanguageCode(), "");
    EXPECT_EQ(Localization::GetTranslation("Both"), "Both");
    // The count is a running total, so the test compares it with its value from before. Two
    // lookups of the same unknown term may add only one warning.
    const int warnings = engine::Log::Count(engine::LogType::Warning);
    EXPECT_EQ(Localization::GetTranslation("Nowhere"), "Nowhere");
    EXPECT_EQ(Localization::GetTranslation("Nowhere"), "Nowhere");
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning), warnings + 1);
}

TEST_F(LocalizationTest, AMalformedTableIsRefusedNamingTheFieldAndValue) {
    struct Case {
        const char* json;
        const char* names;
    };
    // Each row breaks one rule: the root is an object, there is at least one language, each
    // language has a code, names are unique, a term uses only declared codes, and its texts are
    // strings. For a repeated name the error points at the later entry, languages[1].
    for (const Case& c : {
             Case{R"([1])", "(root)"},
             Case{R"({"languages": []})", "languages"},
             Case{R"({"languages": [{"name": "English"}]})", "languages[0].code"},
             Case{R"({"languages": [{"name": "A", "code": "a"}, {"name": "A", "code": "b"}]})",
                  "languages[1]"},
             Case{R"({"languages": [{"name": "A", "code": "a"}], "terms": {"T": {"b": "x"}}})",
                  "terms.T.b"},
             Case{R"({"languages": [{"name": "A", "code": "a"}], "terms": {"T": {"a": 3}}})",
                  "terms.T.a"},
         }) {
        // The exception is caught by hand because its message is examined; one of another type
        // would leave the loop and fail the test.
        try {
            Table(c.json);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::ResourceError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Localization.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.names), std::string::npos) << message;
        }
    }
}

TEST_F(LocalizationTest, ATermTextFollowsTheLanguageWhileItsObjectIsActive) {
    auto* object = engine::GameObject::CreateWith<engine::ui::RectTransform>("Caption");
    auto* text = object->AddComponent<engine::ui::Text>();
    object->AddComponent<Vantor::LocalizationText>()->SetTerm("Level");
    // The term and its English text read the same, so it is the Chinese check below that proves a
    // lookup took place.
    EXPECT_EQ(text->GetText(), "Level");
    Localization::SetCurrentLanguage("Chinese (Traditional)");
    EXPECT_EQ(text->GetText(), "關卡");
    object->SetActive(false);
    Localization::SetCurrentLanguage("English");
    // The change to English came while the object was inactive, so the old text stays. Activating
    // the object brings the text up to the current language without another change.
    EXPECT_EQ(text->GetText(), "關卡");
    object->SetActive(true);
    EXPECT_EQ(text->GetText(), "Level");
}


// Listeners hear a change in the order they were added; a removed one is no longer called,
// whichever place it had, and removing an id twice (or one never given) changes nothing.
TEST_F(LocalizationTest, ListenersAreCalledInOrderUntilRemoved) {
    std::vector<int> heard;
    std::vector<Localization::ListenerId> ids;
    for (int i = 0; i < 5; ++i) {
        // Each listener records its own index, so the journal shows both who was called and in
        // what order.
        ids.push_back(Localization::AddLanguageListener([&heard, i] { heard.push_back(i); }));
    }
    Localization::RemoveLanguageListener(ids[1]);
    Localization::RemoveLanguageListener(ids[3]);
    Localization::RemoveLanguageListener(ids[3]);
    Localization::RemoveLanguageListener(12345);
    Localization::SetCurrentLanguage("Chinese (Simplified)");
    // Of 0 to 4, the listeners 1 and 3 were removed, and the second removal of 3 took no neighbour
    // with it.
    EXPECT_EQ(heard, (std::vector<int>{0, 2, 4}));

    heard.clear();
    Localization::RemoveLanguageListener(ids[0]);
    Localization::AddLanguageListener([&heard] { heard.push_back(5); });
    Localization::SetCurrentLanguage("English");
    // The new listener goes to the end and does not fill a place freed earlier, so 5 comes after 2
    // and 4.
    EXPECT_EQ(heard, (std::vector<int>{2, 4, 5}));
}

}  // namespace
