/*
 * Stores fixed-width keys back to back in arena_ and finds them by linear probing over slots_,
 * which holds only key indices. An index is the key's insertion order, so it survives growth,
 * while a pointer from Key is invalid once an Insert reallocates the arena. Reset sets the key
 * width, so it must come before keys of another width.
 */
#include "tools/levels/StateTable.h"

#include <algorithm>
#include <cstring>

namespace levels {

void StateTable::Reset(int words) {
    words_ = words < 1 ? 1 : words;
    count_ = 0;
    arena_.clear();
    // Clearing a table grown by a big search would cost more than the next small one.
    if (slots_.empty() || slots_.size() > (1u << 16)) {
        // assign keeps the vector's capacity, so growing back to the former size allocates
        // nothing.
        slots_.assign(1u << 12, NONE);
    } else {
        std::fill(slots_.begin(), slots_.end(), NONE);
    }
    // The slot count starts at 4096 and only doubles, so as a power of two it lets the mask
    // replace a modulo.
    mask_ = slots_.size() - 1;
}

void StateTable::Reserve(size_t states, int words) {
    arena_.reserve(states * static_cast<size_t>(words < 1 ? 1 : words));
    if (slots_.empty()) {
        slots_.assign(1u << 12, NONE);
        mask_ = slots_.size() - 1;
    }
    // Insert grows the index once it would be more than half full.
    while (slots_.size() < (states + 1) * 2) Grow();
}

size_t StateTable::Hash(const uint64_t* key) const {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < words_; ++i) {
        h ^= key[i];
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

uint32_t StateTable::Find(const uint64_t* key) const {
    const size_t bytes = static_cast<size_t>(words_) * 8;
    for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
        const uint32_t idx = slots_[i];
        if (idx == NONE) return NONE;
        if (std::memcmp(Key(idx), key, bytes) == 0) return idx;
    }
}

// Growing comes before hashing because it changes mask_. At least half the slots stay empty, which
// is what ends the probe loops here and in Find.
std::pair<uint32_t, bool> StateTable::Insert(const uint64_t* key) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const size_t bytes = static_cast<size_t>(words_) * 8;
    size_t i = Hash(key) & mask_;
    for (;; i = (i + 1) & mask_) {
        const uint32_t idx = slots_[i];
        if (idx == NONE) break;
        if (std::memcmp(Key(idx), key, bytes) == 0) return {idx, false};
    }
    const auto idx = static_cast<uint32_t>(count_++);
    arena_.insert(arena_.end(), key, key + words_);
    slots_[i] = idx;
    return {idx, true};
}

void StateTable::Grow() {
    slots_.assign(slots_.size() * 2, NONE);
    mask_ = slots_.size() - 1;
    for (uint32_t idx = 0; idx < count_; ++idx) {
        size_t i = Hash(Key(idx)) & mask_;
        while (slots_[i] != NONE) i = (i + 1) & mask_;
        slots_[i] = idx;
    }
}

}  // namespace levels
