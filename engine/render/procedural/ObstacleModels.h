// ObstacleModels: the procedural obstacle models of the level grid, kinds 0-8, in each
// environment skin: 0 cone, 1 bollard, 2 planter, 3 barrier, 4 barrier gate (base; its moving
// arm is a second mesh), 5 hydrant, 6 bins, 7 crates, 8 tree. Centred, on y = 0, sized to
// the footprint (cells).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::procedural {

class ObstacleModels {
public:
    static constexpr int KINDS = 9;
    // "cone", "bollard", "planter", "barrier", "gate", "hydrant", "bins", "crates", "tree".
    static const std::vector<std::string>& KindNames();
    static MeshPtr Build(std::string_view skin, int kind, Vec2i footprint = {1, 1});
    // The sliding arm of the barrier gate (kind 4): starts at the post, spans the footprint.
    static MeshPtr BuildGateArm(std::string_view skin, Vec2i footprint = {1, 1});
};

}  // namespace engine::procedural
