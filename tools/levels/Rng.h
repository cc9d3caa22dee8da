// Rng: the generator's own deterministic random numbers (xoshiro256**, seeded by splitmix64),
// so a seed gives the same levels with every compiler and standard library.
#pragma once

#include <cstdint>

namespace levels {

class Rng {
public:
    explicit Rng(uint64_t seed) {
        for (auto& w : s_) {
            seed += 0x9e3779b97f4a7c15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            w = z ^ (z >> 31);
        }
    }

    uint64_t Next() {
        const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, n) for n > 0, without modulo bias.
    uint32_t Below(uint32_t n) {
        const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        uint64_t v;
        do {
            v = Next();
        } while (v >= limit);
        return static_cast<uint32_t>(v % n);
    }
    // Uniform in [lo, hi].
    int Range(int lo, int hi) {
        return lo + static_cast<int>(Below(static_cast<uint32_t>(hi - lo + 1)));
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double p) { return Unit() < p; }
    // The key of one (key, weight) pair, drawn by weight (one draw over the weights' sum).
    template <typename Pairs>
    int Weighted(const Pairs& pairs) {
        int total = 0;
        for (const auto& [key, weight] : pairs) total += weight;
        int pick = Range(0, total - 1);
        for (const auto& [key, weight] : pairs) {
            pick -= weight;
            if (pick < 0) return key;
        }
        return 0;
    }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4];
};

}  // namespace levels
