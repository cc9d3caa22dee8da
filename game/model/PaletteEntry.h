// PaletteEntry: a named car body colour (the palette and the grey material of the first level).
#pragma once

#include <string>

#include "engine/core/Color.h"

struct PaletteEntry {
    std::string name;
    engine::Color color;

    bool operator==(const PaletteEntry&) const = default;
};
