/*
 * Turns the reminder JSON into title and text pairs, settling the language during parsing. Parse
 * walks the array and hands each text to Resolve together with a path such as
 * NotificationItems[2].Title for error messages. Malformed input throws, so the caller gets a
 * complete config or none.
 */
#include "kit/notifications/NotificationsConfig.h"

#include "kit/bridge/AssetFields.h"
#include "kit/core/Localization.h"

namespace Vantor {

namespace {

std::string Resolve(const nlohmann::json& value, const std::string& file,
                    const std::string& field) {
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_object() || value.empty()) {
        throw AssetError(file + ": field \"" + field +
                         "\" must be a text or an object of texts by language code, found " +
                         value.dump());
    }
    // All entries are checked before one is chosen, so a bad translation fails under every
    // language.
    for (const auto& [code, text] : value.items()) {
        if (!text.is_string()) {
            throw AssetError(file + ": field \"" + field + "." + code +
                             "\" must be a text, found " + text.dump());
        }
    }
    // With "fr" current and texts for "de" and "en", "fr" misses and "en" is returned.
    for (const std::string& code : {Localization::CurrentLanguageCode(), std::string("en")}) {
        if (!code.empty() && value.contains(code)) return value.at(code).get<std::string>();
    }
    // The object is known to be non-empty here. nlohmann::json keeps keys sorted, so this is the
    // lowest code, not the first one written.
    return value.begin()->get<std::string>();
}

}  // namespace

std::unique_ptr<NotificationsConfig> NotificationsConfig::Parse(const nlohmann::json& asset,
                                                                const std::string& file) {
    if (!asset.is_object()) throw AssetError(file + ": the asset must be a JSON object");
    auto config = std::make_unique<NotificationsConfig>();
    const auto items = asset.find("NotificationItems");
    // A missing list is valid and gives an empty config.
    if (items == asset.end()) return config;
    if (!items->is_array()) {
        throw AssetError(file + ": field \"NotificationItems\" must be an array, found " +
                         items->dump());
    }
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        const std::string at = "NotificationItems[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            throw AssetError(file + ": field \"" + at + "\" must be an object, found " +
                             item.dump());
        }
        NotificationItem parsed;
        // An absent text stays empty and the item is still added.
        if (item.contains("Title")) parsed.Title = Resolve(item.at("Title"), file, at + ".Title");
        if (item.contains("Desc")) parsed.Desc = Resolve(item.at("Desc"), file, at + ".Desc");
        config->NotificationItems.push_back(std::move(parsed));
    }
    return config;
}

}  // namespace Vantor
