// EnvironmentModels: the procedural pieces an environment skin is assembled from: ground,
// road strips and corners with lane markings and kerbs, the parking surface (drawn with the
// stripe pattern), borders, and decorated blocks (houses, shops, park corners).
//
// Frames, chosen so the environment can stretch pieces by scale without distortion:
//  "ground"       1 x 1 grass quad centred on the origin (scale it up).
//  "road"         a road cross-section: x 0..5 across (0 on the car-park side: asphalt
//                 edge line, 4.6 wide carriageway, kerb, pavement to 6.4), z 0..1 along.
//  "road_dash"    one centre-line dash, 0.5 long, centred.
//  "road_corner"  a 6.4 x 6.4 corner piece, x and z 0..6.4, the inner kerb curving around
//                 the origin.
//  "parking"      the unit quad x -1..0, z -1..0 (uv 0..1), for the stripe pattern.
//  "border"       a kerb strip 1 long (x -0.5..0.5), 0.5 deep (z 0..0.5).
//  "block_a"      a 6 x 6 corner block with houses and trees; "block_b" a park block with
//                 trees, bushes and a bench; "block_c" shops; centred, on y = 0.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::procedural {

class EnvironmentModels {
public:
    // "ground", "road", "road_dash", "road_corner", "parking", "border", "block_a", "block_b",
    // "block_c".
    static const std::vector<std::string>& PieceNames();
    static MeshPtr Build(std::string_view skin, std::string_view piece);

    static constexpr float ROAD_WIDTH = 4.6f;  // carriageway
    static constexpr float ROAD_OUTER = 6.4f;  // to the far edge of the pavement
};

}  // namespace engine::procedural
