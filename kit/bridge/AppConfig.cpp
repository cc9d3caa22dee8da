/*
 * Builds an AppConfig from a JSON asset. Parse starts from an object holding the defaults and lets
 * AssetFields write each named field into it, so the result mixes asset values with defaults. The
 * built-in age-rating notice is one of those defaults.
 */
#include "kit/bridge/AppConfig.h"

#include "kit/bridge/AssetFields.h"

namespace Vantor {

// The adjacent literals join with nothing between them, even where a word is split across two, so
// breaks exist only where "\r\n" is written. A doubled "\r\n" separates the numbered sections. The
// text is UTF-8 Chinese shown to players.
std::string AppConfig::DefaultCADPADesc() {
    return "1.本游戏是一款玩法休闲的益智类游戏，适用于年满8周岁及以上的用户，建议未成年人在家长监护"
           "下使用游戏产品。\r\n\r\n"
           "2.本游戏情节休闲友好，内容休闲且积极向上，场景色彩鲜明，配乐轻快活泼。\r\n\r\n"
           "3."
           "根据相关规定和要求，游戏用户需要使用有效身份信息进行实名认证，若不完成实名认证，将会受"
           "到游戏时长与在线时段的限制，为了您的游戏体验，请填写以下身份信息，完成实名认证。认证为"
           "未成"
           "年人的用户将接受以下管理：\r\n"
           "未成年人用户，仅周五、周六、周日及法定节假日20时至21时可进行游戏体验。\r\n"
           "未成年人用户无法充值。\r\n\r\n"
           "4.游戏内有丰富多样的关卡，难度逐渐提升，不仅益智健脑，还能助玩家轻松缓解压力。\r\n";
}

// The unique_ptr owns the object from the start, so it is freed if a field throws.
std::unique_ptr<AppConfig> AppConfig::Parse(const nlohmann::json& asset, const std::string& file) {
    AssetFields f(asset, file);
    auto c = std::make_unique<AppConfig>();
    f.Text("AppName1", c->AppName1);
    f.Text("AppName2", c->AppName2);
    f.Text("SoftwareRegistration", c->SoftwareRegistration);
    f.Text("Logo", c->Logo);
    f.Text("Logo2", c->Logo2);
    f.Text("LogoTW", c->LogoTW);
    f.Text("LogoEn", c->LogoEn);
    f.Text("SplashBg", c->SplashBg);
    f.Colour("SplashBgColor", c->SplashBgColor);
    f.Text("ProtocolURL", c->ProtocolURL);
    f.Text("PrivacyURL", c->PrivacyURL);
    f.Float("AdCheckInterval", c->AdCheckInterval);
    f.Float("AdLoadInterval", c->AdLoadInterval);
    // Identifiers and keys go through SecretText rather than Text; a new key belongs there too, as
    // such values must never be logged.
    f.SecretText("TopOnAppId", c->TopOnAppId);
    f.SecretText("TopOnAppKey", c->TopOnAppKey);
    f.SecretText("TopOnSplashPlacementId", c->TopOnSplashPlacementId);
    f.SecretText("TopOnBannerPlacementId", c->TopOnBannerPlacementId);
    f.SecretText("TopOnInterPlacementId", c->TopOnInterPlacementId);
    f.SecretText("TopOnRewardVideoPlacementId", c->TopOnRewardVideoPlacementId);
    f.SecretText("AdMobAppId", c->AdMobAppId);
    // The text is the name looked up in the asset; changing it alone would leave this field empty
    // for assets that use it.
    f.SecretText("AdMbbSplashUnitId", c->AdMbbSplashUnitId);
    f.SecretText("AdMobBannerUnitId", c->AdMobBannerUnitId);
    f.SecretText("AdMobInterUnitId", c->AdMobInterUnitId);
    f.SecretText("AdMobRewardVideoUnitId", c->AdMobRewardVideoUnitId);
    f.SecretText("AdMobNativeUnitId", c->AdMobNativeUnitId);
    f.SecretText("AdMobTestDeviceId", c->AdMobTestDeviceId);
    f.SecretText("UMengAppKey", c->UMengAppKey);
    f.Text("UMengChannelId", c->UMengChannelId);
    f.SecretText("TrackingIOAppKey", c->TrackingIOAppKey);
    f.Text("TrackingIOChannelId", c->TrackingIOChannelId);
    f.SecretText("AdjustToken", c->AdjustToken);
    f.SecretText("KelvaneWebConfigKey", c->KelvaneWebConfigKey);
    // A notice in the asset replaces the whole default text.
    f.Text("CADPADesc", c->CADPADesc);
    return c;
}

}  // namespace Vantor
