/*
 * Reads the verification service's settings from a JSON asset by key, writing over a config that
 * already holds its defaults, so an asset needs to name only the values it changes.
 */
#include "kit/compliance/RealNameAuthConfig.h"

#include "kit/bridge/AssetFields.h"

namespace Vantor {

std::unique_ptr<RealNameAuthConfig> RealNameAuthConfig::Parse(const nlohmann::json& asset,
                                                              const std::string& file) {
    AssetFields fields(asset, file);
    auto config = std::make_unique<RealNameAuthConfig>();
    fields.SecretText("Host", config->Host);
    fields.Text("CAFile", config->CAFile);
    fields.Float("ConnectTimeout", config->ConnectTimeout);
    fields.Float("RequestTimeout", config->RequestTimeout);
    return config;
}

}  // namespace Vantor
