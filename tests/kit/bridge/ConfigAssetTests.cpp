// The kit's configuration assets: found in the platform folder first, then at the content
// root; missing fields keep the class values; bad fields are named with their file.
#include <gtest/gtest.h>

#include <filesystem>

#include "BridgeFixture.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/AppConfig.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/core/ResourcesManager.h"
#include "support/TempContent.h"

namespace bridge_test {
namespace {

using Vantor::ResourcesManager;

class ConfigAssetTest : public BridgeFixture {
protected:
    // The temporary content is a member of this class, so it is built after the base constructor
    // has chosen the shipped content root and can take its place. The assets below are therefore
    // read from the temporary folder, and the shipped files stay out of play.
    ConfigAssetTest() { std::filesystem::create_directories(content.Root() / "KelvaneAndroid"); }
    testing_support::TempContent content;
};

TEST_F(ConfigAssetTest, AssetOnlyAtTheRootIsFound) {
    content.Write("AdSceneConfig", R"({"BannerMain": "BannerOther"})");
    auto config = ResourcesManager::GetAsset<Vantor::AdSceneConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->BannerMain, "BannerOther");
    EXPECT_EQ(config->VideoEndFrequencyKey, "end_fre");  // not in the file: class value
    // Falling back from the platform folder to the root is normal and must not be logged as an
    // error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(ConfigAssetTest, PlatformFolderWins) {
    content.Write("BuildConfig", R"({"FirstSceneName": "Root"})");
    content.Write("KelvaneAndroid/BuildConfig",
                  R"({"FirstSceneName": "Platform", "IsGMEnabled": false})");
    auto config = ResourcesManager::GetAsset<Vantor::BuildConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->FirstSceneName, "Platform");
    EXPECT_FALSE(config->IsGMEnabled);
    // Given in neither file, so this is the class value.
    EXPECT_TRUE(config->AdDebug);
}

TEST_F(ConfigAssetTest, MissingEverywhereIsNothingWithBothPlacesNamed) {
    EXPECT_EQ(ResourcesManager::GetAsset<Vantor::AppConfig>(), nullptr);
    // One error covers the whole search and names both places, rather than one error for each
    // place tried.
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_NE(log.lines.back().find("KelvaneAndroid/AppConfig.json"), std::string::npos);
    EXPECT_NE(log.lines.back().find((content.Root() / "AppConfig.json").string()),
              std::string::npos);
}

TEST_F(ConfigAssetTest, WrongTypeNamesFileFieldAndValue) {
    content.Write("AppConfig", R"({"PrivacyURL": 42})");
    // A field of the wrong type fails the whole asset, whereas a missing field just keeps its
    // class value.
    EXPECT_EQ(ResourcesManager::GetAsset<Vantor::AppConfig>(), nullptr);
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    const std::string& message = log.lines.back();
    EXPECT_NE(message.find("AppConfig.json"), std::string::npos) << message;
    EXPECT_NE(message.find("PrivacyURL"), std::string::npos) << message;
    EXPECT_NE(message.find("42"), std::string::npos) << message;
}

TEST_F(ConfigAssetTest, BadKeyFieldIsNamedWithoutItsValue) {
    // The number is the wrong type for this field, as in the test above, but here the message must
    // leave the value out so that a key never ends up in the log. The value is long enough not to
    // turn up in the message by chance.
    content.Write("AppConfig", R"({"KelvaneWebConfigKey": 918273645})");
    EXPECT_EQ(ResourcesManager::GetAsset<Vantor::AppConfig>(), nullptr);
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    const std::string& message = log.lines.back();
    EXPECT_NE(message.find("KelvaneWebConfigKey"), std::string::npos) << message;
    EXPECT_EQ(message.find("918273645"), std::string::npos) << message;
}

TEST_F(ConfigAssetTest, LanguageOutsideTheEnumerationIsRejected) {
    // An integer is the right type here, so it is the range check that has to reject 7.
    content.Write("BuildConfig", R"({"Language": 7})");
    EXPECT_EQ(ResourcesManager::GetAsset<Vantor::BuildConfig>(), nullptr);
    EXPECT_NE(log.lines.back().find("Language"), std::string::npos);
}

TEST(AppConfigDefaults, ClassValuesWhenTheAssetIsEmpty) {
    // Parses an empty object directly, so no file, content root or fixture is involved and each
    // field shows its class value.
    auto config = Vantor::AppConfig::Parse(nlohmann::json::object(), "AppConfig.json");
    EXPECT_EQ(config->SoftwareRegistration, "2021SRXXXXXXX");
    EXPECT_EQ(config->SplashBgColor, engine::Color(0.13f, 0.13f, 0.13f, 1));
    EXPECT_EQ(config->AdCheckInterval, 10.0f);
    EXPECT_EQ(config->AdLoadInterval, 20.0f);
    EXPECT_EQ(config->UMengChannelId, "AppStore");
    EXPECT_EQ(config->TrackingIOChannelId, "AppStore");
    EXPECT_TRUE(config->KelvaneWebConfigKey.empty());
    EXPECT_TRUE(config->CADPADesc.starts_with("1.本游戏是一款玩法休闲的益智类游戏"));
    // The paragraphs are separated by a blank line with CRLF line ends, and the text must keep
    // them exactly.
    EXPECT_NE(config->CADPADesc.find("。\r\n\r\n2."), std::string::npos);
    EXPECT_TRUE(config->CADPADesc.ends_with("缓解压力。\r\n"));
}

TEST(ShippedConfigs, ContentAssetsParseAndAddressesAreWebAddresses) {
    // This test has no fixture, so it must set the content root itself; an earlier test may have
    // left another one.
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    auto app = ResourcesManager::GetAsset<Vantor::AppConfig>();
    auto build = ResourcesManager::GetAsset<Vantor::BuildConfig>();
    auto scenes = ResourcesManager::GetAsset<Vantor::AdSceneConfig>();
    // These stop the test before a missing asset is dereferenced below.
    ASSERT_NE(app, nullptr);
    ASSERT_NE(build, nullptr);
    ASSERT_NE(scenes, nullptr);
    // Both addresses must pass the browser helper's own check, so a bad edit to the shipped asset
    // shows up here.
    EXPECT_TRUE(Vantor::ExternalBrowser::IsWebAddress(app->ProtocolURL));
    EXPECT_TRUE(Vantor::ExternalBrowser::IsWebAddress(app->PrivacyURL));
    EXPECT_EQ(build->FirstSceneName, "Game");
    EXPECT_EQ(scenes->VideoEndLevelThresholdKey, "end");
}

}  // namespace
}  // namespace bridge_test
