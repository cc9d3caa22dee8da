// ClosedSides: which rims of a board no car may leave by, one bit per side (rows grow
// downwards, so the top is row 0). A yard of a larger park has its hedge sides closed: a car
// driving that way stops at the rim as it would at a stopper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

namespace side {
constexpr uint8_t LEFT = 1;    // column 0
constexpr uint8_t RIGHT = 2;   // the last column
constexpr uint8_t TOP = 4;     // row 0
constexpr uint8_t BOTTOM = 8;  // the last row
constexpr uint8_t ALL = 15;
}  // namespace side

// "left", "right", "top", "bottom" for the bits of mask, in that order.
std::vector<std::string> ClosedSideNames(uint8_t mask);
// The bit of one side's name, nullopt for any other text.
std::optional<uint8_t> ClosedSideBit(std::string_view name);
// The mask under a mirror of the columns (left and right swap).
uint8_t MirroredSides(uint8_t mask);
// The mask under a quarter turn that maps (x, y) to (h - 1 - y, x): top goes right, right
// goes bottom, bottom goes left, left goes top.
uint8_t TurnedSides(uint8_t mask);

}  // namespace levels
