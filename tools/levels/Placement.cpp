/*
 * Converts between a piece's anchor cell, its centre in the world and the rectangle of cells it
 * covers. Rows count down from the top of the level while world z grows upwards, so a row always
 * enters as levelHeight minus the row. WorldPosition is the base: Cells widens its centre into a
 * rectangle, and CellFromWorld and AnchorForCells undo it by comparing with the result for cell
 * (0,0).
 */
#include "tools/levels/Placement.h"

#include <cmath>
#include <numbers>

namespace levels {

glm::vec3 Placement::RotateYaw(glm::vec3 v, float degrees) {
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    // Whole right angles are exact, so cells come out exact too.
    double c = std::cos(rad), s = std::sin(rad);
    if (std::fmod(static_cast<double>(degrees), 90.0) == 0.0) {
        c = std::round(c);
        s = std::round(s);
    }
    return {static_cast<float>(v.x * c + v.z * s), v.y, static_cast<float>(-v.x * s + v.z * c)};
}

// Angle 0 faces +z, towards row 0, and 90 faces +x.
glm::vec3 Placement::Forward(float degrees) {
    return RotateYaw({0, 0, 1}, degrees);
}

glm::vec3 Placement::Offset(glm::ivec2 size, float degrees) {
    return RotateYaw(glm::vec3(static_cast<float>(size.x), 0.0f, -static_cast<float>(size.y)),
                     degrees) *
           0.5f;
}

// Turning about the anchor's corner swings the piece off its own cell, and this brings it back. A
// 1x2 piece at 90 on cell (0,0) would cover x -2..0 without it; with the +1 it covers -1..1, so
// the anchor is its right-hand cell.
glm::vec3 Placement::AngleCorrection(int angle) {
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

glm::vec3 Placement::WorldPosition(glm::ivec2 size, glm::ivec2 cell, int angle, int levelHeight) {
    const glm::vec3 offset = Offset(size, static_cast<float>(angle));
    return glm::vec3(offset.x + static_cast<float>(cell.x), offset.y,
                     offset.z + static_cast<float>(levelHeight - cell.y)) +
           AngleCorrection(angle);
}

// The same sum as WorldPosition without the angle correction, so the two agree at angle 0.
glm::vec3 Placement::WayPointPosition(glm::ivec2 size, glm::ivec2 cell, int angle,
                                      int levelHeight) {
    const glm::vec3 offset = Offset(size, static_cast<float>(angle));
    return {offset.x + static_cast<float>(cell.x), offset.y,
            offset.z + static_cast<float>(levelHeight - cell.y)};
}

CellRect Placement::Cells(glm::ivec2 size, glm::ivec2 cell, int angle, int levelHeight) {
    const glm::vec3 centre = WorldPosition(size, cell, angle, levelHeight);
    const bool alongX = AlongX(angle);
    const float extentX = static_cast<float>(alongX ? size.y : size.x);
    const float extentZ = static_cast<float>(alongX ? size.x : size.y);
    // Centre and half extent add up to a whole number, so lround merely removes float error; a
    // plain cast could drop a cell.
    const int x0 = static_cast<int>(std::lround(centre.x - extentX * 0.5f));
    const int z0 = static_cast<int>(std::lround(centre.z - extentZ * 0.5f));
    const int z1 = static_cast<int>(std::lround(centre.z + extentZ * 0.5f));
    // World z band [z0, z1] is rows levelHeight - z1 .. levelHeight - z0 - 1.
    return {x0, levelHeight - z1, x0 + static_cast<int>(extentX), levelHeight - z0};
}

std::optional<glm::ivec2> Placement::CellFromWorld(glm::ivec2 size, glm::vec3 position, int angle,
                                                   int levelHeight) {
    const glm::vec3 base = WorldPosition(size, {0, 0}, angle, levelHeight);
    const float fx = position.x - base.x;  // = cell.x
    const float fy = base.z - position.z;  // = cell.y
    const float rx = std::round(fx), ry = std::round(fy);
    // Accepts a position up to a quarter cell off the grid: 2.2 reads as 2, while 2.3 gives
    // nullopt. The cell is not checked against the board, so it may be negative or past the rim.
    if (std::abs(fx - rx) > 0.25f || std::abs(fy - ry) > 0.25f) return std::nullopt;
    return glm::ivec2(static_cast<int>(rx), static_cast<int>(ry));
}

glm::ivec2 Placement::AnchorForCells(glm::ivec2 size, const CellRect& rect, int angle,
                                     int levelHeight) {
    // Moving the anchor by one cell moves the rectangle by one, so the difference of the corners
    // is the anchor. A 1x2 piece at 90 covers {-1,0,1,1} from (0,0), so {3,2,5,3} gives (4,2).
    // Just the top left corner of rect is used; its extent is not compared with the piece.
    const CellRect at0 = Cells(size, {0, 0}, angle, levelHeight);
    return {rect.x0 - at0.x0, rect.y0 - at0.y0};
}

}  // namespace levels
