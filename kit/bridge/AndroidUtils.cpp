/*
 * Copies event parameters into a Java map by calling the host once to create it and once per pair.
 */
#include "kit/bridge/AndroidUtils.h"

namespace Vantor {

HostObject AndroidUtils::ToAndroidMap(HostActivity& host, const EventParams* map) {
    if (map == nullptr) return HostObject{};
    HostObject hostMap = host.NewObject(MAP_CLASS, {});
    for (const auto& [key, value] : *map) host.CallObject(hostMap, "put", {key, value});
    return hostMap;
}

}  // namespace Vantor
