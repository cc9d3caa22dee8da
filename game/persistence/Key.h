// Key: the typed preference keys. The order is the load order and the position of each key's
// entry in the preference asset; the names are part of the stored entry names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Brenvale {

enum class Key : std::int32_t {
    Vibration = 0,
    Volume = 1,
    CurrentLevelID = 2,
    ActualLevelID = 3,
    CarSkinID = 4,
    EnvironmentSkinID = 5,
    CoinsCountID = 6,
    KeysCountID = 7,
    LastKeyPickedLevelID = 8,
    PeopleSkinID = 9,
    CarParticleSkinID = 10,
};

inline constexpr int KEY_COUNT = 11;

// The enumeration name ("CoinsCountID"); empty for a number outside the enumeration.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace Brenvale
