// PropModels: procedural scene props: the traffic light (body plus lamp meshes that the six
// light objects use, lit and grey), the arrow sign and its arrows, the building sign, the
// exit barrier pole (base plus the arm that lifts, pivot at the hinge), the first-level
// arrow, and street decoration (lamp post, bench, tree, bush).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::procedural {

class PropModels {
public:
    // "traffic_light", "traffic_light/lamp", "traffic_light/lamp_off", "arrow_sign",
    // "arrow_sign/arrow", "building_sign", "barrier_pole/base", "barrier_pole/arm",
    // "arrow", "street_lamp", "bench", "tree", "bush".
    static const std::vector<std::string>& Names();
    static MeshPtr Build(std::string_view name);

    // Where the traffic light's lamps sit (local to the light), top to bottom.
    static Vec3 TrafficLampPosition(int index);
    static constexpr float BARRIER_ARM_LENGTH = 4.4f;
};

}  // namespace engine::procedural
