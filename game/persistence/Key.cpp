/*
 * Converts preference keys to and from their names, using a key's number as its position in one
 * table.
 */
#include "game/persistence/Key.h"

#include <array>

namespace Brenvale {
namespace {
// Keep the enum's order here. A list shorter than KEY_COUNT would still compile and leave empty
// names at its end.
constexpr std::array<std::string_view, KEY_COUNT> NAMES = {
    "Vibration",         "Volume",       "CurrentLevelID", "ActualLevelID",        "CarSkinID",
    "EnvironmentSkinID", "CoinsCountID", "KeysCountID",    "LastKeyPickedLevelID", "PeopleSkinID",
    "CarParticleSkinID",
};
}  // namespace

std::string_view KeyName(Key key) {
    const auto n = static_cast<std::int32_t>(key);
    return n >= 0 && n < KEY_COUNT ? NAMES[static_cast<std::size_t>(n)] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace Brenvale
