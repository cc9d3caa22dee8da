// LevelSymmetry: a key equal for two levels that are the same puzzle up to a quarter turn, a
// half turn or a mirror of the board. A car's nose does not count (it leaves either way), nor
// which 1x1 stopper kind stands on a cell; the cells of every piece, the gates, the walk and
// the closed sides (side:: bits, turned and mirrored with the board) do.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/Level.h"

namespace levels {

std::string SymmetricLevelKey(const Level& level, uint8_t closedSides = 0);

}  // namespace levels
