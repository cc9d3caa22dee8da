// The page configuration asset: page templates, sprite look-up across atlases, and clear
// errors for malformed data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "kit/pages/UIConfig.h"
#include "support/LogCapture.h"

namespace {

using Vantor::UIConfig;

// Feeds JSON to UIConfig::Parse and checks the resulting object, or the exception when the JSON
// has the wrong shape. The look-up tests share a small two-atlas config from the fixture and
// compare both the returned "atlas/sprite" names and the errors logged on the way. The other tests
// parse their own input, the last one the asset that ships with the game, for which the global
// content root is switched and then put back.
class SpriteLookup : public ::testing::Test {
protected:
    SpriteLookup() {
        // "coin" is in both atlases on purpose, so that the order of the list decides which one is
        // found.
        config = UIConfig::Parse(nlohmann::json::parse(R"({
            "spriteAtlas": [
                {"name": "icon", "sprites": ["coin", "gift", "gear"]},
                {"name": "product", "sprites": ["1", "2", "coin"]}
            ]})"),
                                 "UIConfig.json");
    }
    std::unique_ptr<UIConfig> config;
    testing_support::ErrorCapture errors;
};

TEST_F(SpriteLookup, FirstAtlasThatHasTheSpriteWins) {
    struct Case {
        const char* name;
        const char* expected;  // nullptr: not found
    };
    const Case cases[] = {
        {"gift", "icon/gift"},  {"2", "product/2"},
        {"coin", "icon/coin"},   // in both: the earlier atlas
        {"gif", nullptr},        // a prefix is not a name
        {"icon/coin", nullptr},  // short names only
    };
    for (const auto& c : cases) {
        // The result is a pointer so that null can mean "not found"; otherwise it points to the
        // full name, such as "icon/gift".
        const std::string* sprite = config->GetSpriteByName(c.name);
        if (c.expected) {
            ASSERT_NE(sprite, nullptr) << c.name;
            EXPECT_EQ(*sprite, c.expected) << c.name;
        } else {
            EXPECT_EQ(sprite, nullptr) << c.name;
        }
    }
    // Exactly the two failed look-ups are logged, in the order of the table; a sprite found in a
    // later atlas leaves no error for the earlier one.
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"Could not found sprite: gif",
                                                      "Could not found sprite: icon/coin"}));
}

TEST_F(SpriteLookup, EmptyNameIsNullWithoutALogAndEachMissLogsOnce) {
    EXPECT_EQ(config->GetSpriteByName(""), nullptr);
    EXPECT_TRUE(errors.lines.empty());
    config->GetSpriteByName("star");
    config->GetSpriteByName("star");
    // Two look-ups of the same missing name give two lines: a miss is not remembered.
    EXPECT_EQ(errors.lines.size(), 2u);
}

TEST(UIConfigParse, MissingFieldsKeepDefaultsAndBadOnesNameFileFieldAndValue) {
    const auto defaults = UIConfig::Parse(nlohmann::json::object(), "UIConfig.json");
    EXPECT_EQ(defaults->Main, "UI/MainPage");
    EXPECT_EQ(defaults->Emoji, "UI/EmojiPage");
    EXPECT_TRUE(defaults->spriteAtlas.empty());

    struct Bad {
        const char* json;
        // The part of the message that tells the reader where the bad value is: the path with its
        // indexes and, in some cases, the value itself.
        const char* mentions;
    };
    const Bad cases[] = {
        {R"({"Settle": 3})", "\"Settle\" is 3"},
        {R"({"spriteAtlas": {}})", "\"spriteAtlas\""},
        {R"({"spriteAtlas": [{"sprites": []}]})", "spriteAtlas[0].name"},
        {R"({"spriteAtlas": [{"name": "icon", "sprites": ["a", 7]}]})",
         "spriteAtlas[0].sprites[1]\" is 7"},
        {R"([1, 2])", "(root)"},
    };
    for (const auto& c : cases) {
        try {
            UIConfig::Parse(nlohmann::json::parse(c.json), "content/UIConfig.json");
            // Reached only if Parse accepts the bad input; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const engine::ResourceError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("content/UIConfig.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

TEST(UIConfigParse, TheShippedAssetNamesEveryPageAndItsSprites) {
    const nlohmann::json* asset = nullptr;
    {
        const auto root = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        asset = engine::Resources::LoadJson(UIConfig::RESOURCE_PATH);
        ASSERT_NE(asset, nullptr);
        const auto config = UIConfig::Parse(*asset, "UIConfig.json");
        for (const std::string* t :
             {&config->Main, &config->Settle, &config->Settings, &config->Defeat, &config->FlyCoin,
              &config->Present, &config->SignIn, &config->Emoji}) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(t->rfind("UI/", 0), 0u) << *t;
        }
        ASSERT_NE(config->GetSpriteByName("coin"), nullptr);
        EXPECT_EQ(*config->GetSpriteByName("coin"), "icon/coin");
        // Drops what was loaded from the shipped folder before the earlier root comes back, so
        // that later tests load their own content.
        engine::Resources::ClearCache();
        engine::Resources::SetContentRoot(root);
    }
}

}  // namespace
