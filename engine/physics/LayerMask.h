// LayerMask: bit masks of object layers for physics queries; bit i stands for layer i.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

struct LayerMask {
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNothing = 0;

    // The mask of one layer (0..31); 0 for anything outside.
    static constexpr std::uint32_t Of(int layer) {
        return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
    }
    static constexpr std::uint32_t Of(std::initializer_list<int> layers) {
        std::uint32_t mask = 0;
        for (int layer : layers) mask |= Of(layer);
        return mask;
    }
    static constexpr bool Contains(std::uint32_t mask, int layer) {
        return (mask & Of(layer)) != 0;
    }
};

}  // namespace engine
