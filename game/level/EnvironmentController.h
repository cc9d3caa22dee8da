// EnvironmentController: the component of the selected environment skin: the four roads
// around the level's grid, the end point of each road (where departing cars drive to) and
// the blend of the parking pattern.
//
// For now this lays out the roads and their end points for a level and runs the pattern
// blend as a plain value. The ground pieces, borders and parking areas, the sliding
// between-levels transition, the material properties and the reward handlers are added to
// this class later; extend it rather than replace it.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class Transform;
}
class Level;

class EnvironmentController : public engine::Component {
public:
    // World end points of the roads: 0 left-out, 1 bottom, 2 right, 3 top.
    static inline std::array<engine::Vec3, 4> EndPos{};

    engine::Transform* topRoad = nullptr;
    engine::Transform* rightRoad = nullptr;
    engine::Transform* bottomRoad = nullptr;
    engine::Transform* leftOutRoad = nullptr;
    engine::Transform* leftOutRoadEndPoint = nullptr;
    engine::Transform* bottomRoadEndPoint = nullptr;
    engine::Transform* rightRoadEndPoint = nullptr;
    engine::Transform* topRoadEndPoint = nullptr;
    float blendDuration = 0.5f;  // seconds
    float blendCoef = 0.0f;      // the pattern's "_BlendCoef": 1 clear, 0 full pattern

    // Lays the environment out around the level; clear shows the empty start panel.
    void Init(const Level* level, bool clear);
    // Moves to the layout of the next level and blends the pattern in.
    void NewLevelTransition(const Level* level);
    // Frame task: blends the pattern from initial to final over blendDuration.
    engine::Task BlendTask(float initial, float final);
    // Copies the field layout (pattern included) of another environment.
    void InitFieldFromRefference(const EnvironmentController& other);
    // Copies the road layout of another environment.
    void InitRoadsFromRefference(const EnvironmentController& other);
    // World position where a car leaving on this road ends its route.
    engine::Vec3 GetFinishPosition(const engine::Transform* road) const;

private:
    void UpdateEndPositions();
};
