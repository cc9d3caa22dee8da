// EnvironmentStyle: the colours of one environment skin ("city", "park", "snow"): ground,
// asphalt, kerbs, foliage and the accents its obstacles and buildings use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine::procedural {

struct EnvironmentStyle {
    std::string name;
    Color grass, grassDark, asphalt, asphaltDark, kerb, sidewalk, lineWhite, lineYellow;
    Color foliage, foliageDark, trunk, wall, wallAlt, roof, roofAlt, accent, accentAlt, concrete;
    bool snow = false;  // snow caps on trees, planters and roofs

    // "city", "park", "snow"; unknown names give "city".
    static const EnvironmentStyle& Get(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace engine::procedural
