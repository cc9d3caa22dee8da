/*
 * Translates between easing curve numbers and their names through one table, where a name's
 * position is its number. Both directions report an unknown input through an empty result and do
 * not throw.
 */
#include "game/model/EaseType.h"

#include <array>

namespace {

// The order must match the EaseType enumerators, and the spellings are what assets have to use.
// With fewer names than EASE_TYPE_COUNT, the tail would silently hold empty names.
constexpr std::array<std::string_view, EASE_TYPE_COUNT> NAMES = {
    "Linear",       "QuadIn",  "QuadOut",  "QuadOutIn",  "CubicIn",   "CubicOut",
    "CubicInOut",   "QuartIn", "QuartOut", "QuartInOut", "QuintIn",   "QuintOut",
    "QuintInOut",   "SineIn",  "SineOut",  "SineInOut",  "CircIn",    "CircOut",
    "CircInOut",    "ExpoIn",  "ExpoOut",  "ExpoInOut",  "ElasticIn", "ElasticOut",
    "ElastinInOut", "BackIn",  "BackOut",  "BackInOut",  "BounceIn",  "BounceOut",
    "BounceInOut",
};

}  // namespace

std::string_view EaseTypeName(int value) {
    if (value < 0 || value >= EASE_TYPE_COUNT) return {};
    return NAMES[static_cast<size_t>(value)];
}

std::optional<int> EaseTypeFromName(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        // The match is exact and case-sensitive: "QuadOut" gives 2, "quadout" gives nothing.
        if (NAMES[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}
