/*
 * Turns a JSON asset into a new BuildConfig owned by the caller, starting from the struct's
 * defaults and overwriting the fields that are present.
 */
#include "kit/bridge/BuildConfig.h"

#include "kit/bridge/AssetFields.h"

namespace Vantor {

std::unique_ptr<BuildConfig> BuildConfig::Parse(const nlohmann::json& asset,
                                                const std::string& file) {
    AssetFields f(asset, file);
    auto c = std::make_unique<BuildConfig>();
    f.Bool("IsGMEnabled", c->IsGMEnabled);
    f.Bool("AdDebug", c->AdDebug);
    f.Bool("AnalyticsDebug", c->AnalyticsDebug);
    // Starts from the default, so a missing field passes the range test with 0; a value of 4
    // throws and no config is returned.
    int language = c->Language;
    f.Int("Language", language);
    if (language < 0 || language > 3) {
        throw AssetError(file +
                         ": field \"Language\" must be 0 (follow the system), 1, 2 or 3, "
                         "found " +
                         std::to_string(language));
    }
    c->Language = language;
    f.Text("FirstSceneName", c->FirstSceneName);
    return c;
}

}  // namespace Vantor
