/*
 * Holds the fixed colour tables of the three environment skins and looks them up by name. City
 * fills in the full set, while Park and Snow start from a copy of it and replace what differs. Get
 * builds all three on its first call and then hands out references to the same objects.
 */
#include "engine/render/procedural/EnvironmentStyle.h"

namespace engine::procedural {

namespace {

// Base for the other skins: a colour added to the struct needs a value here, or it stays unset in
// the skins that do not override it.
EnvironmentStyle City() {
    EnvironmentStyle s;
    s.name = "city";
    s.grass = {0.56f, 0.80f, 0.40f};
    s.grassDark = {0.45f, 0.70f, 0.34f};
    s.asphalt = {0.50f, 0.53f, 0.60f};
    s.asphaltDark = {0.34f, 0.36f, 0.42f};
    s.kerb = {0.86f, 0.87f, 0.90f};
    s.sidewalk = {0.78f, 0.79f, 0.82f};
    s.lineWhite = {0.97f, 0.97f, 0.97f};
    s.lineYellow = {1.0f, 0.82f, 0.25f};
    s.foliage = {0.40f, 0.72f, 0.33f};
    s.foliageDark = {0.30f, 0.60f, 0.28f};
    s.trunk = {0.55f, 0.38f, 0.26f};
    s.wall = {0.98f, 0.88f, 0.72f};
    s.wallAlt = {0.70f, 0.85f, 0.95f};
    s.roof = {0.92f, 0.45f, 0.38f};
    s.roofAlt = {0.45f, 0.55f, 0.70f};
    s.accent = {1.0f, 0.55f, 0.15f};
    s.accentAlt = {0.98f, 0.80f, 0.20f};
    s.concrete = {0.80f, 0.80f, 0.82f};
    return s;
}

// The line colours and the trunk are not replaced, so changing them in City changes them here and
// in Snow as well.
EnvironmentStyle Park() {
    EnvironmentStyle s = City();
    s.name = "park";
    s.grass = {0.62f, 0.84f, 0.38f};
    s.grassDark = {0.50f, 0.74f, 0.30f};
    s.asphalt = {0.50f, 0.46f, 0.44f};
    s.asphaltDark = {0.44f, 0.40f, 0.38f};
    s.kerb = {0.93f, 0.86f, 0.72f};
    s.sidewalk = {0.90f, 0.78f, 0.62f};
    s.foliage = {0.46f, 0.76f, 0.30f};
    s.foliageDark = {0.95f, 0.55f, 0.65f};  // blossom
    s.wall = {1.0f, 0.93f, 0.80f};
    s.wallAlt = {0.85f, 0.95f, 0.80f};
    s.roof = {0.55f, 0.38f, 0.30f};
    s.roofAlt = {0.90f, 0.55f, 0.35f};
    s.accent = {0.60f, 0.42f, 0.28f};
    s.accentAlt = {0.95f, 0.45f, 0.55f};
    s.concrete = {0.85f, 0.80f, 0.72f};
    return s;
}

EnvironmentStyle Snow() {
    EnvironmentStyle s = City();
    s.name = "snow";
    s.grass = {0.93f, 0.96f, 1.0f};
    s.grassDark = {0.84f, 0.90f, 0.98f};
    s.asphalt = {0.42f, 0.47f, 0.56f};
    s.asphaltDark = {0.36f, 0.40f, 0.50f};
    s.kerb = {0.95f, 0.97f, 1.0f};
    s.sidewalk = {0.82f, 0.87f, 0.94f};
    s.foliage = {0.26f, 0.55f, 0.45f};
    s.foliageDark = {0.20f, 0.46f, 0.40f};
    s.wall = {0.92f, 0.75f, 0.62f};
    s.wallAlt = {0.75f, 0.82f, 0.95f};
    s.roof = {0.96f, 0.98f, 1.0f};
    s.roofAlt = {0.96f, 0.98f, 1.0f};
    s.accent = {0.35f, 0.65f, 0.95f};
    s.accentAlt = {0.95f, 0.30f, 0.35f};
    s.concrete = {0.85f, 0.88f, 0.93f};
    // Changes shapes as well as colours: the model code reads it to build cone-shaped trees and
    // add snow to roofs.
    s.snow = true;
    return s;
}

}  // namespace

// The match is exact, so "Park" or an empty name gives city. The references stay valid until the
// program ends.
const EnvironmentStyle& EnvironmentStyle::Get(std::string_view name) {
    static const EnvironmentStyle city = City(), park = Park(), snow = Snow();
    if (name == "park") return park;
    if (name == "snow") return snow;
    return city;
}

// A new skin needs an entry here and a branch in Get; with only the entry, its name would silently
// give city.
const std::vector<std::string>& EnvironmentStyle::Names() {
    static const std::vector<std::string> names = {"city", "park", "snow"};
    return names;
}

}  // namespace engine::procedural
