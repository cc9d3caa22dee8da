// GridPlacement: the one grid convention of the game and of the level tool: where a placed car,
// obstacle or pedestrian stands in the world and which cells it covers, from its kind's size,
// anchor cell and angle. World x right, y up, z forward; one cell is one unit; grid rows grow
// downwards while world z grows upwards (world z = level height - row).
//
// Sections: cells covered; world pose; placing a transform; reading a cell back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class Transform;
}

// Cells covered by a placed object: columns x0..x1-1, rows y0..y1-1.
struct CellRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool Contains(glm::ivec2 c) const { return c.x >= x0 && c.x < x1 && c.y >= y0 && c.y < y1; }
    bool Covers(const CellRect& o) const {
        return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1;
    }
    bool Overlaps(const CellRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool Inside(int width, int height) const {
        return x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height;
    }
    bool operator==(const CellRect&) const = default;

    // The cells of a straight run between two cells, both included (a pedestrian path's run).
    static CellRect Spanning(glm::ivec2 a, glm::ivec2 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                std::max(a.y, b.y) + 1};
    }
};

class GridPlacement {
public:
    // ---- world pose ---------------------------------------------------------------------------
    // The vector v turned by a yaw of degrees about +y; whole right angles are exact.
    static glm::vec3 RotateYaw(glm::vec3 v, float degrees);
    // The object's forward axis at this yaw: (sin, 0, cos).
    static glm::vec3 Forward(float degrees);
    // Half the footprint (size.x, 0, -size.y) turned by the yaw: maps the anchor cell to the
    // object's centre.
    static glm::vec3 Offset(glm::ivec2 size, float degrees);
    // The shift that puts a turned object back onto its cells: 90/-270 (1,0,0), 180/-180
    // (1,0,-1), 270/-90 (0,0,-1), otherwise none.
    static glm::vec3 AngleCorrection(int32_t angle);
    // World position of an object of this offset anchored on cell in a level levelHeight rows
    // deep, before the angle correction.
    static glm::vec3 CellPosition(const glm::vec3& offset, glm::ivec2 cell, int levelHeight);
    // The world centre of a car, obstacle or pedestrian placed at cell with angle.
    static glm::vec3 WorldPosition(glm::ivec2 size, glm::ivec2 cell, int angle, int levelHeight);
    // A pedestrian path point: as WorldPosition but without the angle correction.
    static glm::vec3 WayPointPosition(glm::ivec2 size, glm::ivec2 cell, int angle, int levelHeight);

    // ---- placing a transform ------------------------------------------------------------------
    // Places transform: yaw = angle, position from the cell and footprint, corrected by angle.
    // Returns the offset it used.
    static glm::vec3 Place(engine::Transform& transform, glm::ivec2 size, glm::ivec2 cell,
                           int32_t angle, int levelHeight);

    // ---- cells covered ------------------------------------------------------------------------
    // Whether the object lies along world x (angle not a multiple of 180).
    static bool AlongX(int angle) { return angle % 180 != 0; }
    // The cells a placed object covers, derived from WorldPosition and its turned extent.
    static CellRect Cells(glm::ivec2 size, glm::ivec2 cell, int angle, int levelHeight);

    // ---- reading a cell back ------------------------------------------------------------------
    // The anchor cell of an object of this size and angle standing at world position, or
    // nullopt when the position is not on the grid (more than a quarter cell off, e.g. moving).
    static std::optional<glm::ivec2> CellFromWorld(glm::ivec2 size, glm::vec3 position, int angle,
                                                   int levelHeight);
    // The anchor cell that covers exactly rect at this angle (inverse of Cells).
    static glm::ivec2 AnchorForCells(glm::ivec2 size, const CellRect& rect, int angle,
                                     int levelHeight);
};
