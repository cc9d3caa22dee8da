/*
 * Checks how configuration JSON becomes objects, from partial and malformed text up to the assets
 * in the content folder. The Parse tests hand over JSON together with a file name, which the
 * wrong-type test expects to find in the error. The ConfigManager test goes through files instead,
 * since it is about when they are read. That manager keeps its loaded config between calls, so the
 * tests that use it call Reset before the first access and again at the end to stay independent of
 * each other.
 */
#include <gtest/gtest.h>

#include "game/model/ConfigManager.h"
#include "game/model/EaseType.h"
#include "game/model/GameConfigurations.h"
#include "game/model/LevelDataError.h"
#include "support/TempContent.h"

namespace {

using testing_support::TempContent;

TEST(GameConfig, MissingFieldsKeepTheirDefaults) {
    auto c = GameConfig::Parse(
        nlohmann::json::parse(R"({"fiveStarsReview": 3, "bgmVolumePercentage": 0.5})"),
        "GameConfig.json");
    EXPECT_EQ(c->fiveStarsReview, 3);
    EXPECT_FLOAT_EQ(c->bgmVolumePercentage, 0.5f);
    // The JSON holds only two keys, so this value and the ones below it must come from the
    // defaults.
    EXPECT_FLOAT_EQ(c->successVolumePercentage, 0.8f);
    EXPECT_FLOAT_EQ(c->failVolumePercentage, 0.8f);
    EXPECT_FLOAT_EQ(c->passVolumePercentage, 0.8f);
    EXPECT_FLOAT_EQ(c->defeatPageDelayTime, 1.0f);
    EXPECT_EQ(c->carSmallImageSize, glm::vec2(240, 240));
    EXPECT_EQ(c->particleSmallImagePos, glm::vec2(0, 0));
}

TEST(GameConfig, WrongTypeNamesFieldAndValue) {
    try {
        GameConfig::Parse(nlohmann::json::parse(R"({"peopleSmallImageSize": [1, "x"]})"),
                          "GameConfig.json");
        FAIL();
    } catch (const LevelDataError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("GameConfig.json"), std::string::npos) << m;
        EXPECT_NE(m.find("peopleSmallImageSize"), std::string::npos) << m;
        EXPECT_NE(m.find("\"x\""), std::string::npos) << m;
    }
}

TEST(ConfigManager, LoadsLazilyAndRetriesAfterAFailedLoad) {
    TempContent content;
    ConfigManager::Reset();
    EXPECT_EQ(ConfigManager::GameConfig(), nullptr);  // no asset yet
    content.Write("GameConfig", R"({"fiveStarsReview": "five"})");
    EXPECT_EQ(ConfigManager::GameConfig(), nullptr);  // malformed: logged, still empty
    content.Write("GameConfig", R"({"fiveStarsReview": 7})");
    // The two failed attempts were not remembered, so the corrected file is picked up without a
    // Reset.
    const GameConfig* loaded = ConfigManager::GameConfig();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->fiveStarsReview, 7);
    // Cached: a changed file is not read again until the caches are reset.
    content.Write("GameConfig", R"({"fiveStarsReview": 9})");
    // Compares addresses: the same object comes back, although the file now says 9.
    EXPECT_EQ(ConfigManager::GameConfig(), loaded);
    ConfigManager::Reset();
    EXPECT_EQ(ConfigManager::GameConfig()->fiveStarsReview, 9);
    ConfigManager::Reset();
}

TEST(GameConfigurations, StagesKeepOrderAndEase) {
    // One stage gives its ease by name and the other by number; 15 must come out as SineInOut.
    auto c = GameConfigurations::Parse(nlohmann::json::parse(R"({"maxSpeed": 20, "acceleration": 50,
        "collisionData": [{"easeFunction": "QuadOut", "duration": 0.1, "offset": 8},
                          {"easeFunction": 15, "duration": 0.2, "offset": -3}]})"),
                                       "GameConfigurations.json");
    EXPECT_FLOAT_EQ(c->MaxSpeed(), 20);
    ASSERT_EQ(c->CollisionData().size(), 2u);
    EXPECT_EQ(c->CollisionData()[0].EaseFunction(), static_cast<int>(EaseType::QuadOut));
    EXPECT_EQ(c->CollisionData()[1].EaseFunction(), static_cast<int>(EaseType::SineInOut));
    EXPECT_FLOAT_EQ(c->CollisionData()[1].Offset(), -3);
}

TEST(GameConfigurations, BadStagesAreRejected) {
    // Each pair holds a JSON text and the fragment its error must contain. Ease number 31 is out
    // of range, a zero duration is refused, and offset and collisionData are required rather than
    // defaulted.
    const char* cases[][2] = {
        {R"({"collisionData": [{"easeFunction": 31, "duration": 0.1, "offset": 1}]})", "31"},
        {R"({"collisionData": [{"easeFunction": 0, "duration": 0, "offset": 1}]})", "\"duration\""},
        {R"({"collisionData": [{"easeFunction": 0, "duration": 0.1}]})", "\"offset\""},
        {R"({"maxSpeed": 1})", "\"collisionData\""},
    };
    for (const auto& c : cases) {
        try {
            GameConfigurations::Parse(nlohmann::json::parse(c[0]), "GameConfigurations.json");
            // ADD_FAILURE does not return from the test, so the remaining cases still run.
            ADD_FAILURE() << c[0];
        } catch (const LevelDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c[1]), std::string::npos) << e.what();
        }
    }
}

TEST(ShippedConfigurations, LoadFromTheContentFolder) {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    auto c = GameConfigurations::Load();
    EXPECT_GE(c->CollisionData().size(), 2u);
    ConfigManager::Reset();
    ASSERT_NE(ConfigManager::GameConfig(), nullptr);
    ConfigManager::Reset();
}

}  // namespace
