/*
 * Converts between a grid anchor cell with size and angle and a world position. Offset turns half
 * the footprint, CellPosition adds the cell with rows flipped against z, and AngleCorrection
 * shifts turned objects back onto their cells. Cells, CellFromWorld and AnchorForCells all build
 * on WorldPosition, so a change to the convention there carries through to them. Place repeats the
 * same sum on a transform. Nothing here keeps state.
 */
#include "game/model/GridPlacement.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

// ---- world pose -----------------------------------------------------------------------------

glm::vec3 GridPlacement::RotateYaw(glm::vec3 v, float degrees) {
    if (std::fmod(static_cast<double>(degrees), 90.0) != 0.0) {
        return engine::math::RotateYaw(v, degrees);
    }
    // Whole right angles turn by exact signs, so cells come out exact too.
    const double rad = static_cast<double>(degrees) * (3.14159265358979323846 / 180.0);
    // In doubles cos(90°) comes out as a tiny non-zero value; rounding makes it 0, so (1, 0, -2)
    // turned by 90 gives exactly (-2, 0, -1).
    const double c = std::round(std::cos(rad)), s = std::round(std::sin(rad));
    return {static_cast<float>(v.x * c + v.z * s), v.y, static_cast<float>(-v.x * s + v.z * c)};
}

glm::vec3 GridPlacement::Forward(float degrees) {
    return RotateYaw({0, 0, 1}, degrees);
}

glm::vec3 GridPlacement::Offset(glm::ivec2 size, float degrees) {
    return RotateYaw(glm::vec3(static_cast<float>(size.x), 0.0f, -static_cast<float>(size.y)),
                     degrees) *
           0.5f;
}

// Both spellings of a turn are listed because the angle is matched as given, not normalised.
glm::vec3 GridPlacement::AngleCorrection(int32_t angle) {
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

glm::vec3 GridPlacement::CellPosition(const glm::vec3& offset, glm::ivec2 cell, int levelHeight) {
    return {offset.x + static_cast<float>(cell.x), offset.y,
            offset.z + static_cast<float>(levelHeight - cell.y)};
}

glm::vec3 GridPlacement::WorldPosition(glm::ivec2 size, glm::ivec2 cell, int angle,
                                       int levelHeight) {
    return WayPointPosition(size, cell, angle, levelHeight) + AngleCorrection(angle);
}

// Differs from WorldPosition at turned angles only: at 90 it lies one unit lower in x.
glm::vec3 GridPlacement::WayPointPosition(glm::ivec2 size, glm::ivec2 cell, int angle,
                                          int levelHeight) {
    return CellPosition(Offset(size, static_cast<float>(angle)), cell, levelHeight);
}

// ---- placing a transform --------------------------------------------------------------------

glm::vec3 GridPlacement::Place(engine::Transform& transform, glm::ivec2 size, glm::ivec2 cell,
                               int32_t angle, int levelHeight) {
    transform.SetEulerAngles({0.0f, static_cast<float>(angle), 0.0f});
    // The yaw read back from the object lies in [0, 360); the turn is the same either way.
    const glm::vec3 offset = Offset(size, transform.EulerAngles().y);
    transform.SetPosition(CellPosition(offset, cell, levelHeight) + AngleCorrection(angle));
    // The returned offset leaves out the angle correction, which a caller adding it to a cell must
    // supply.
    return offset;
}

// ---- cells covered --------------------------------------------------------------------------

CellRect GridPlacement::Cells(glm::ivec2 size, glm::ivec2 cell, int angle, int levelHeight) {
    // Size (1, 2) at cell (3, 4), angle 90, height 15: centre (3, 10.5) in x and z, extents 2 by
    // 1, so x0 = 2, z0 = 10, z1 = 11 and the result is {2, 4, 4, 5}.
    const glm::vec3 centre = WorldPosition(size, cell, angle, levelHeight);
    const bool alongX = AlongX(angle);
    const float extentX = static_cast<float>(alongX ? size.y : size.x);
    const float extentZ = static_cast<float>(alongX ? size.x : size.y);
    const int x0 = static_cast<int>(std::lround(centre.x - extentX * 0.5f));
    const int z0 = static_cast<int>(std::lround(centre.z - extentZ * 0.5f));
    const int z1 = static_cast<int>(std::lround(centre.z + extentZ * 0.5f));
    // World z band [z0, z1] is rows levelHeight - z1 .. levelHeight - z0 - 1.
    return {x0, levelHeight - z1, x0 + static_cast<int>(extentX), levelHeight - z0};
}

// ---- reading a cell back --------------------------------------------------------------------

std::optional<glm::ivec2> GridPlacement::CellFromWorld(glm::ivec2 size, glm::vec3 position,
                                                       int angle, int levelHeight) {
    const glm::vec3 base = WorldPosition(size, {0, 0}, angle, levelHeight);
    const float fx = position.x - base.x;  // = cell.x
    const float fy = base.z - position.z;  // = cell.y
    const float rx = std::round(fx), ry = std::round(fy);
    // An offset of 3.25 still reads as 3, while 3.3 gives nullopt. Height and level bounds are not
    // checked.
    if (std::abs(fx - rx) > 0.25f || std::abs(fy - ry) > 0.25f) return std::nullopt;
    return glm::ivec2(static_cast<int>(rx), static_cast<int>(ry));
}

// Moving the anchor moves the covered cells one for one, so the corner difference is the anchor.
// Only rect's top left corner is read; its size must already fit the turned footprint.
glm::ivec2 GridPlacement::AnchorForCells(glm::ivec2 size, const CellRect& rect, int angle,
                                         int levelHeight) {
    const CellRect at0 = Cells(size, {0, 0}, angle, levelHeight);
    return {rect.x0 - at0.x0, rect.y0 - at0.y0};
}
