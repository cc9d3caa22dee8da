// NotificationsConfig: the reminder texts ("NotificationsConfig" asset). A text is either one
// string or an object of texts by language code; it is resolved to the current language when
// the asset is read (then English, then the first text given).
//
//   {"NotificationItems": [{"Title": {"en": "...", "zh-CN": "..."}, "Desc": "..."}]}
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

struct NotificationItem {
    std::string Title;
    std::string Desc;
};

struct NotificationsConfig {
    static constexpr std::string_view TYPE_NAME = "NotificationsConfig";

    std::vector<NotificationItem> NotificationItems;

    // Throws AssetError naming the file, the field and the value for malformed data.
    static std::unique_ptr<NotificationsConfig> Parse(const nlohmann::json& asset,
                                                      const std::string& file);
};

}  // namespace Vantor
