// AndroidUtils: turns the game's values into host objects (parameter maps of custom events).
#pragma once

#include "kit/bridge/HostActivity.h"
#include "kit/bridge/IAnalyticsHandler.h"

namespace Vantor {

class AndroidUtils {
public:
    static constexpr std::string_view MAP_CLASS = "java.util.HashMap";

    // A host "java.util.HashMap" holding every pair of map (put in its enumeration order);
    // the host's null for a null map.
    static HostObject ToAndroidMap(HostActivity& host, const EventParams* map);
};

}  // namespace Vantor
