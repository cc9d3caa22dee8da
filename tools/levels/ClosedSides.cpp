/*
 * Translates masks of closed rims to and from side names through one shared table, and remaps the
 * bits when a board is mirrored or turned.
 */
#include "tools/levels/ClosedSides.h"

#include <array>
#include <utility>

namespace levels {
namespace {

// Row order here fixes the order of the names ClosedSideNames returns.
constexpr std::array<std::pair<uint8_t, std::string_view>, 4> NAMES = {
    {{side::LEFT, "left"}, {side::RIGHT, "right"}, {side::TOP, "top"}, {side::BOTTOM, "bottom"}}};

}  // namespace

std::vector<std::string> ClosedSideNames(uint8_t mask) {
    std::vector<std::string> out;
    for (auto [bit, name] : NAMES) {
        if (mask & bit) out.emplace_back(name);
    }
    return out;
}

std::optional<uint8_t> ClosedSideBit(std::string_view name) {
    // The match is exact, so "Left" or an empty text gives nullopt.
    for (auto [bit, n] : NAMES) {
        if (n == name) return bit;
    }
    return std::nullopt;
}

uint8_t MirroredSides(uint8_t mask) {
    uint8_t out = mask & (side::TOP | side::BOTTOM);
    // Tests read mask, not out, so left and right both closed stay both closed.
    if (mask & side::LEFT) out |= side::RIGHT;
    if (mask & side::RIGHT) out |= side::LEFT;
    return out;
}

uint8_t TurnedSides(uint8_t mask) {
    // Starting from 0 drops bits outside the four sides; TOP|RIGHT (6) becomes RIGHT|BOTTOM (10).
    uint8_t out = 0;
    if (mask & side::TOP) out |= side::RIGHT;
    if (mask & side::RIGHT) out |= side::BOTTOM;
    if (mask & side::BOTTOM) out |= side::LEFT;
    if (mask & side::LEFT) out |= side::TOP;
    return out;
}

}  // namespace levels
