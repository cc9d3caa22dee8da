// StruckTilt: the tilt a struck car, obstacle or pedestrian plays on its visual part: one eased
// step per keyframe of GameConfigurations.collisionData, then back to the starting angles.
#pragma once

#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/MathUtil.h"
#include "game/model/CollisionData.h"

namespace engine {
class Transform;
}

class StruckTilt {
public:
    // The keyframes of the running game (none without a flow controller or tuning asset).
    static const std::vector<CollisionData>& Keyframes();

    // Frame task: keyframe k turns part's local Euler angles from where the previous one left
    // them to base + axis x offset_k; at the end the angles they had at the start are set back
    // and *tilting is cleared. part and tilting must outlive the task (members of its component).
    static engine::Task Play(engine::Transform* part, engine::Vec3 base, engine::Vec3 axis,
                             bool* tilting);
};
