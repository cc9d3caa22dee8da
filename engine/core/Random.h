// Random: the engine's seeded random numbers (xoshiro128**), the same sequence on every
// platform for a seed. A static stream for game code and instances for local streams.
#pragma once

#include <cstdint>

#include "engine/core/MathUtil.h"

namespace engine {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // [min, max) for integers; min when max <= min.
    int Range(int min, int max);
    // [min, max] for floats.
    float Range(float min, float max);
    // [0, 1]
    float Value();
    // A uniform point inside the unit circle.
    Vec2 InsideUnitCircle();

private:
    std::uint32_t s_[4];
};

class Random {
public:
    static void InitState(std::uint64_t seed) { Stream().Seed(seed); }
    static int Range(int min, int max) { return Stream().Range(min, max); }
    static float Range(float min, float max) { return Stream().Range(min, max); }
    static float Value() { return Stream().Value(); }
    static Vec2 InsideUnitCircle() { return Stream().InsideUnitCircle(); }
    static Rng& Stream();
};

}  // namespace engine
