// CarModels: the procedural car models: every car kind (footprint 1x2, 1x3, 1x4, 2x3) in each car
// skin style. A model is one mesh: painted body (tinted by the material colour) plus fixed
// colour glass, tyres, chrome and glowing lights; forward is +z, centred, wheels on y = 0.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::procedural {

class CarModels {
public:
    // Car skin styles, in store order: "sedan", "taxi", "jeep", "sports", "retro", "police".
    static const std::vector<std::string>& Styles();
    // Footprints of the catalogue: {1,2}, {1,3}, {1,4}, {2,3} (width across, length along).
    static const std::vector<Vec2i>& Footprints();
    // The model of a style for a footprint (cells); unknown styles fall back to "sedan". Wide
    // footprints get the style's big-vehicle layout (truck, bus) widened and raised; other
    // lengths stretch the nearest kind's layout.
    static MeshPtr Build(std::string_view style, Vec2i footprint);
};

}  // namespace engine::procedural
