// PedestrianModels: the procedural pedestrian in nine skins (index = pedestrian skin id - 19),
// split into parts for the walk cycle: "body" (torso, head, hair, hat; feet at y = 0),
// "arm" (hangs down from the shoulder pivot) and "leg" (hangs down from the hip pivot).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::procedural {

class PedestrianModels {
public:
    static constexpr int SKINS = 9;
    static constexpr float HIP_HEIGHT = 0.34f;
    static constexpr float SHOULDER_HEIGHT = 0.62f;
    static constexpr float SHOULDER_X = 0.15f;
    static constexpr float HIP_X = 0.065f;
    // "casual", "business", "student", "kid", "grandpa", "chef", "officer", "worker", "runner".
    static const std::vector<std::string>& SkinNames();
    // part: "body", "arm", "leg".
    static MeshPtr Build(int skin, std::string_view part);
};

}  // namespace engine::procedural
