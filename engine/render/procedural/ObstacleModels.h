// ObstacleModels: the procedural obstacle models of the level grid, kinds 0-8 as the level
// catalogue orders them, in each environment skin: 0 cone, 1 bollard, 2 planter, 3 barrier,
// 4 bench, 5 dumpster, 6 fence, 7 lift gate (frame; its panel, the part that moves up, is a
// second mesh), 8 kiosk. Centred, on y = 0, fitted to the footprint (cells). Street
// decorations (hydrant, bins, crates, tree) come in the same skins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::procedural {

class ObstacleModels {
public:
    static constexpr int KINDS = 9;
    static constexpr int GATE_KIND = 7;
    static constexpr float GATE_LIFT = 1.6f;  // how far the panel rises to open
    // "cone", "bollard", "planter", "barrier", "bench", "dumpster", "fence", "gate", "kiosk".
    static const std::vector<std::string>& KindNames();
    static MeshPtr Build(std::string_view skin, int kind, Vec2i footprint = {1, 1});
    // The lift gate's panel (kind 7), closed at y = 0 of the obstacle, across its footprint.
    static MeshPtr BuildGateArm(std::string_view skin, Vec2i footprint = {1, 1});
    // "hydrant", "bins", "crates", "tree"; nullptr for other names.
    static const std::vector<std::string>& DecorationNames();
    static MeshPtr BuildDecoration(std::string_view skin, std::string_view name);
};

}  // namespace engine::procedural
