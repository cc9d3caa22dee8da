/*
 * Turns a grid cell, footprint and angle into a world pose. Place sets the rotation first, derives
 * the half-footprint offset from it, then adds the cell position and a correction for quarter and
 * half turns.
 */
#include "game/traffic/GridPlacement.h"

#include "engine/core/Transform.h"

engine::Vec3 GridPlacement::Offset(glm::ivec2 size, float yawDegrees) {
    const engine::Vec3 footprint(static_cast<float>(size.x), 0.0f, -static_cast<float>(size.y));
    // The y size is negated because rows grow towards negative z: a 2x1 footprint at yaw 0 gives
    // (1, 0, -0.5).
    return 0.5f * engine::math::RotateYaw(footprint, yawDegrees);
}

// Turning about the anchor corner swings the footprint off its cell, and this moves it back. A 1x1
// object at 180 has offset (-0.5, 0, 0.5); adding (1, 0, -1) gives (0.5, 0, -0.5), the same centre
// as at 0. Angles not listed get no shift.
engine::Vec3 GridPlacement::AngleCorrection(int32_t angle) {
    switch (angle) {
        case 90:
        case -270:
            return {1, 0, 0};
        case 180:
        case -180:
            return {1, 0, -1};
        case 270:
        case -90:
            return {0, 0, -1};
        default:
            return {0, 0, 0};
    }
}

engine::Vec3 GridPlacement::CellPosition(const engine::Vec3& offset, glm::ivec2 cell,
                                         int levelHeight) {
    // With height 5, cell (3, 1) and offset (1, 0, -0.5), the result is (4, 0, 3.5).
    return {offset.x + static_cast<float>(cell.x), offset.y,
            offset.z + static_cast<float>(levelHeight - cell.y)};
}

engine::Vec3 GridPlacement::Place(engine::Transform& transform, glm::ivec2 size, glm::ivec2 cell,
                                  int32_t angle, int levelHeight) {
    transform.SetEulerAngles({0.0f, static_cast<float>(angle), 0.0f});
    // The yaw read back from the object lies in [0, 360); the turn is the same either way.
    const engine::Vec3 offset = Offset(size, transform.EulerAngles().y);
    transform.SetPosition(CellPosition(offset, cell, levelHeight) + AngleCorrection(angle));
    return offset;
}
