// Pieces from the cells they cover, so the boards of the level tool's tests read like pictures.
#pragma once

#include "game/model/GridPlacement.h"
#include "tools/levels/Board.h"

namespace levels_testing {

// The piece covering `r` at `angle` on a board `height` rows high.
inline levels::PlacedPiece At(CellRect r, int angle, int height) {
    const bool alongX = GridPlacement::AlongX(angle);
    const glm::ivec2 size{alongX ? r.Height() : r.Width(), alongX ? r.Width() : r.Height()};
    return {size, GridPlacement::AnchorForCells(size, r, angle, height), angle};
}
// A one-cell obstacle.
inline levels::PlacedPiece Cone(int x, int y, int height) {
    return At({x, y, x + 1, y + 1}, 0, height);
}

}  // namespace levels_testing
