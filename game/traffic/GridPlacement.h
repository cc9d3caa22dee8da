// GridPlacement: how a placed car, obstacle or pedestrian turns its level cell, angle and
// footprint into a world pose (rows grow downwards, world z upwards; one cell is one unit).
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/MathUtil.h"

namespace engine {
class Transform;
}

class GridPlacement {
public:
    // Half of the footprint (x across, y along) turned by the yaw: maps cells to the centre.
    static engine::Vec3 Offset(glm::ivec2 size, float yawDegrees);
    // The extra shift that keeps a turned footprint on its anchor cell.
    static engine::Vec3 AngleCorrection(int32_t angle);
    // World position of an object of this offset anchored on cell in a level levelHeight rows
    // deep, before the angle correction.
    static engine::Vec3 CellPosition(const engine::Vec3& offset, glm::ivec2 cell, int levelHeight);

    // Places transform: yaw = angle, position from the cell and footprint, corrected by angle.
    // Returns the offset it used.
    static engine::Vec3 Place(engine::Transform& transform, glm::ivec2 size, glm::ivec2 cell,
                              int32_t angle, int levelHeight);
};
