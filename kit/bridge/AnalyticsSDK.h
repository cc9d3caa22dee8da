// AnalyticsSDK: the analytics service a custom event is meant for.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vantor {

enum class AnalyticsSDK : std::int32_t {
    Default = 0,
    UMeng = 1,
    TrackingIO = 2,
    Adjust = 3,
    Firebase = 4,
    All = 5,
};

// The enumeration name, as the handlers log it.
constexpr std::string_view AnalyticsSDKName(AnalyticsSDK sdk) {
    switch (sdk) {
        case AnalyticsSDK::Default:
            return "Default";
        case AnalyticsSDK::UMeng:
            return "UMeng";
        case AnalyticsSDK::TrackingIO:
            return "TrackingIO";
        case AnalyticsSDK::Adjust:
            return "Adjust";
        case AnalyticsSDK::Firebase:
            return "Firebase";
        case AnalyticsSDK::All:
            return "All";
    }
    return "Unknown";
}

}  // namespace Vantor
