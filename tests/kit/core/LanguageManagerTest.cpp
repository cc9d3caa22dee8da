// The start-up language: the system's locale mapped to the platform's language names, then to
// the table's; the build's fixed languages; a command-line choice; texts with parameters.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "kit/core/LanguageManager.h"
#include "kit/core/Loc.h"
#include "kit/core/Localization.h"
#include "kit/core/SystemLanguage.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using Vantor::DefaultLanguage;
using Vantor::LanguageManager;
using Vantor::Localization;
using Vantor::SystemLanguage;

// Drives the choice of language through two replaceable sources, a list of locales and an
// environment lookup, and reads the result back from the localisation state. The fixture serves
// both sources from its own members, so a test changes the pretended system with SetSystem and
// then has the language chosen anew through ChangeLanguageTo or Init. The table, the current
// language, the sources and the start-up choice are static state that outlives a test, so they are
// put back around each one. The later tests swap in a small table and check how a term's text is
// filled from arguments.
class Languages : public testing_support::EngineFixture {
protected:
    Languages() {
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        Localization::Reset();
        // With no locales and no variables, the settings of the machine that runs the tests cannot
        // decide a result.
        SetSystem({}, {});
    }
    ~Languages() override {
        Localization::Reset();
        // The installed sources capture this fixture, so they are taken out before the members
        // they read are destroyed.
        SystemLanguage::SetLocalesSource(nullptr);
        SystemLanguage::SetEnvSource(nullptr);
        // A start-up choice wins over the language passed to Init, so one left behind would change
        // the result of a later test.
        LanguageManager::SetStartupLanguage("");
    }
    // The windowing layer's locales and the environment the system language is read from.
    void SetSystem(std::vector<std::string> locales, std::map<std::string, std::string> env) {
        locales_ = std::move(locales);
        env_ = std::move(env);
        // The lambda returns a copy of the member as it is at the time of the call, not a snapshot
        // taken here.
        SystemLanguage::SetLocalesSource([this] { return locales_; });
        SystemLanguage::SetEnvSource([this](const char* name) -> const char* {
            const auto it = env_.find(name);
            // An absent variable gives null, as getenv does, while one that is set but empty gives
            // an empty string; the LANGUAGE row with an empty value relies on that difference. The
            // pointer belongs to the map entry and holds only until the next SetSystem replaces
            // the map.
            return it == env_.end() ? nullptr : it->second.c_str();
        });
    }

    std::vector<std::string> locales_;
    std::map<std::string, std::string> env_;
};

TEST_F(Languages, TheSystemLocaleMapsToTheTablesLanguage) {
    struct Case {
        std::vector<std::string> locales;
        std::map<std::string, std::string> env;
        const char* device;   // the platform's name
        const char* current;  // the table's language chosen
    };
    // The environment rows fix the order of the variables: LANGUAGE is asked before LC_ALL, and
    // both LC_ALL and LC_MESSAGES before LANG. With LANGUAGE "zh_TW:en" and LC_ALL "en_US.UTF-8",
    // the first entry of the colon-separated list wins and the result is Traditional Chinese. An
    // encoding such as ".UTF-8" or a modifier such as "@euro" does not hinder the match.
    const Case cases[] = {
        {{"zh_CN"}, {}, "ChineseSimplified", "Chinese (Simplified)"},
        {{"zh_TW"}, {}, "ChineseTraditional", "Chinese (Traditional)"},
        {{"zh_HK"}, {}, "ChineseTraditional", "Chinese (Traditional)"},
        {{"zh_MO"}, {}, "ChineseTraditional", "Chinese (Traditional)"},
        {{"zh-Hant"}, {}, "ChineseTraditional", "Chinese (Traditional)"},
        {{"zh_SG"}, {}, "ChineseSimplified", "Chinese (Simplified)"},
        {{"zh"}, {}, "ChineseSimplified", "Chinese (Simplified)"},
        {{"en_US"}, {}, "English", "English"},
        {{"en_GB", "zh_CN"}, {}, "English", "English"},  // the first preference wins
        // A language the table lacks stays the current language under its device name.
        {{"fr_FR"}, {}, "French", "French"},
        {{"xx_YY"}, {}, "Unknown", "Unknown"},
        // No locales from the windowing layer: the environment, in its order of precedence.
        {{}, {{"LANG", "zh_CN.UTF-8"}}, "ChineseSimplified", "Chinese (Simplified)"},
        {{}, {{"LANG", "zh_TW.Big5"}}, "ChineseTraditional", "Chinese (Traditional)"},
        {{},
         {{"LC_MESSAGES", "zh_HK.UTF-8"}, {"LANG", "en_US.UTF-8"}},
         "ChineseTraditional",
         "Chinese (Traditional)"},
        {{}, {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, "English", "English"},
        {{},
         {{"LANGUAGE", "zh_TW:en"}, {"LC_ALL", "en_US.UTF-8"}},
         "ChineseTraditional",
         "Chinese (Traditional)"},
        {{}, {{"LANGUAGE", ""}, {"LANG", "de_DE@euro"}}, "German", "German"},
        // The neutral locale names no language: the next source is asked.
        {{},
         {{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}},
         "ChineseSimplified",
         "Chinese (Simplified)"},
        {{"C"}, {{"LANG", "POSIX"}}, "Unknown", "Unknown"},
        {{}, {}, "Unknown", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.locales.empty() ? "-" : c.locales[0]) << " / "
                                        << c.env.size() << " variables");
        SetSystem(c.locales, c.env);
        EXPECT_EQ(SystemLanguage::Name(), c.device);
        // English is set first so that a row expecting Chinese cannot pass on the result of the
        // row before it.
        Localization::SetCurrentLanguage("English");
        LanguageManager::ChangeLanguageTo(DefaultLanguage::FollowSystem);
        EXPECT_EQ(Localization::CurrentLanguage(), c.current);
    }
}

TEST_F(Languages, TheBuildsLanguageIsSetDirectlyAndTheCommandLineOverridesIt) {
    // The system asks for Simplified Chinese, so the English and Traditional rows show that a
    // fixed build language does not consult it.
    SetSystem({"zh_CN"}, {});
    const std::pair<DefaultLanguage, const char*> cases[] = {
        {DefaultLanguage::English, "English"},
        {DefaultLanguage::Chinese_Traditional, "Chinese (Traditional)"},
        {DefaultLanguage::Chinese_Simplified, "Chinese (Simplified)"},
        {DefaultLanguage::FollowSystem, "Chinese (Simplified)"},
    };
    for (const auto& [build, expected] : cases) {
        LanguageManager::Init(build);
        EXPECT_EQ(Localization::CurrentLanguage(), expected);
    }
    const std::pair<const char*, const char*> chosen[] = {
        {"Chinese (Traditional)", "Chinese (Traditional)"},
        {"English", "English"},
        {"zh-CN", "Chinese (Simplified)"},    // a code works too
        {"Chinese", "Chinese (Simplified)"},  // regional variants ignored: the first one
    };
    for (const auto& [name, expected] : chosen) {
        LanguageManager::SetStartupLanguage(name);
        // Init is given English each time, so a Chinese result can only come from the name chosen
        // above.
        LanguageManager::Init(DefaultLanguage::English);
        EXPECT_EQ(Localization::CurrentLanguage(), expected) << name;
    }
}

TEST_F(Languages, GetModelTextFillsItsParametersOrWarns) {
    // The Chinese text of "Coins" puts {1} before {0}, which shows that arguments go by the
    // marker's number and not by its place in the text. "Two" has no Chinese text on purpose.
    Localization::SetTable(Vantor::LocalizationTable::Parse(nlohmann::json::parse(R"j({
        "languages": [{"name": "English", "code": "en"}, {"name": "Chinese (Simplified)", "code": "zh-CN"}],
        "terms": {"Coins": {"en": "{0} coins for level {1}", "zh-CN": "第{1}关 {0} 金币"},
                  "Two": {"en": "{0} and {1}, {0} again"},
                  "Brace": {"en": "a { stray"}}})j"),
                                                            "Localization.json"));
    EXPECT_EQ(Vantor::Loc::GetModelText("Coins", 250, 7), "250 coins for level 7");
    Localization::SetCurrentLanguage("Chinese (Simplified)");
    EXPECT_EQ(Vantor::Loc::GetModelText("Coins", 250, 7), "第7关 250 金币");

    testing_support::LogCapture log(engine::LogType::Warning);
    // There is no fallback to the first language here, unlike Localization::GetTranslation: the
    // English text exists, yet the result is empty.
    EXPECT_EQ(Vantor::Loc::GetModelText("Two", "a", "b"), "") << "no Chinese text";
    EXPECT_EQ(Vantor::Loc::GetModelText("Missing", 1), "");
    EXPECT_TRUE(log.Logged(" IDT :Missing is Null "));

    Localization::SetCurrentLanguage("English");
    // The text has markers for the first two arguments only, so 3 and 4.5 are dropped without
    // harm, and {0} is filled in both places.
    EXPECT_EQ(Vantor::Loc::GetModelText("Two", "a", "b", 3, 4.5), "a and b, a again");
    EXPECT_EQ(Vantor::Loc::GetModelText("Brace", 1), "a { stray") << "shown as it is";
}

TEST_F(Languages, MultiReplaceReplacesTheMarkersItHasEntriesFor) {
    Localization::SetTable(Vantor::LocalizationTable::Parse(nlohmann::json::parse(R"j({
        "languages": [{"name": "English", "code": "en"}],
        "terms": {"Pair": {"en": "{0} meets {1}; {0} leaves"}}})j"),
                                                            "Localization.json"));
    using Vantor::Loc;
    EXPECT_EQ(Loc::GetModelTextMultiReplace("Pair", {"Ann", "Bo"}), "Ann meets Bo; Ann leaves");
    // One entry fills only {0}; the marker without an entry stays in the text.
    EXPECT_EQ(Loc::GetModelTextMultiReplace("Pair", {"Ann"}), "Ann meets {1}; Ann leaves");
    // Entries are applied one after another. Entry 0 turns the text into "{1} meets {1}; {1}
    // leaves", then entry 1 turns every {1} into "x". Applied in the reverse order, the result
    // would be "{1} meets x; {1} leaves".
    EXPECT_EQ(Loc::GetModelTextMultiReplace("Pair", {"{1}", "x"}), "x meets x; x leaves")
        << "markers brought in by an entry are replaced by later ones";
    testing_support::LogCapture log(engine::LogType::Warning);
    EXPECT_EQ(Loc::GetModelTextMultiReplace("Pair", nullptr), "");
    EXPECT_EQ(Loc::GetModelTextMultiReplace("Nope", {"a"}), "");
    // A null list and an unknown term share one wording, so the term in the message tells the two
    // calls apart.
    EXPECT_EQ(log.Count(" IDT :Pair is Null or replaceList is null "), 1);
    EXPECT_EQ(log.Count(" IDT :Nope is Null or replaceList is null "), 1);
}

}  // namespace
