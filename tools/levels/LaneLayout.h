// LaneLayout: the static part of a puzzle: the board, its stoppers, and each car's lane (the
// row or column it drives along, its kind and the way its nose points) without a position.
// A state of the layout (BoardState: each car's lowest cell along its axis, or GONE) makes a
// board; the car order of the layout is the car order of every board made from it.
#pragma once

#include <optional>
#include <vector>

#include "game/model/GridPlacement.h"
#include "game/model/Level.h"
#include "game/model/LevelDatabase.h"
#include "tools/levels/Board.h"

namespace levels {

struct LaneCar {
    int kind = 0;          // catalogue index of the car kind
    glm::ivec2 size{1, 2};  // the kind's size (across, along)
    int angle = 0;         // 0/180 up and down the columns, 90/270 along the rows
    int lane0 = 0;         // first row (along the rows) or column it covers
    bool AlongX() const { return GridPlacement::AlongX(angle); }
    int Length() const { return size.y; }
    int Lanes() const { return size.x; }
};

struct LayoutStopper {
    int kind = 0;  // catalogue index of the obstacle kind
    glm::ivec2 size{1, 1};
    CellRect cells;
    int angle = 0;
};

struct LaneLayout {
    int width = 6;
    int height = 6;
    std::vector<LaneCar> cars;
    std::vector<LayoutStopper> stoppers;
    uint8_t closed = 0;  // rims no car may leave by (side:: bits); a level's layout has none

    // Cells along a car's axis (columns for a car along the rows).
    int Extent(int car) const;
    // The cells car covers at position pos (its lowest cell along its axis).
    CellRect CarCells(int car, int pos) const;
    // Whether every lane fits the board and leaves the car room to move.
    bool Fits() const;
    // The board of state s (no car gone), its closed sides closed; BoardError when pieces
    // overlap.
    Board ToBoard(const BoardState& s) const;
    // The level record of state s, kinds from db (no car gone); a level has no closed sides
    // (a park shuts a yard's with its hedge).
    Level ToLevel(const LevelDatabase& db, const BoardState& s) const;
    // The layout of a level's cars and static obstacles, its start as the state; nullopt for a
    // level with gates, a walk or a piece the layout cannot hold.
    static std::optional<std::pair<LaneLayout, BoardState>> FromLevel(const Level& level);
};

}  // namespace levels
