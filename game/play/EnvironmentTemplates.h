// EnvironmentTemplates: the object template of an environment skin: ground pieces with their
// kerbs and buildings, the four one-way roads (each road object carries the trigger volume cars
// enter and its end point), the parking areas with their own pattern material, the exit barrier
// on the left-out road and the tappable props (traffic light, arrow sign, building sign) on
// layer 13.
//
// Road frames: a road's local z runs along its direction of travel (scaled 150 long), local +x
// points towards the park, and its lane centre lies 2.25 outside the road's origin line.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

class EnvironmentTemplates {
public:
    static constexpr int PROP_LAYER = 13;
    static constexpr float LANE_OFFSET = 2.25f;
    // The trigger volumes start this far outside a road's origin line (the park's edge + 0.25).
    static constexpr float TRIGGER_INSET = 0.1f;

    static engine::GameObject* BuildEnvironment(const std::string& name, const std::string& skin);

    // The props, each a root object on the prop layer with its collider and animator.
    static engine::GameObject* BuildTrafficLight(engine::GameObject* parent);
    static engine::GameObject* BuildArrowSign(engine::GameObject* parent);
    static engine::GameObject* BuildBuildingSign(engine::GameObject* parent);
    // The exit barrier: base, lifting arm ("up", "down") and its two trigger volumes.
    static engine::GameObject* BuildBarrierPole(engine::GameObject* parent);
};
