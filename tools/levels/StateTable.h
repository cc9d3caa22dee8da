// StateTable: a set of packed board states with stable indices, for the solver's searches.
// Open addressing over an index array; the keys live in one growing arena, so inserting a
// state allocates nothing except when the arena or the index array doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace levels {

class StateTable {
public:
    static constexpr uint32_t NONE = 0xffffffffu;

    // Empties the table for keys of `words` 64-bit words; keeps the memory already held.
    void Reset(int words);
    // Room for `states` keys of `words` words without growing (the table stays as it is).
    void Reserve(size_t states, int words);
    // The index of key, inserting it when new; second is true when inserted.
    std::pair<uint32_t, bool> Insert(const uint64_t* key);
    uint32_t Find(const uint64_t* key) const;
    const uint64_t* Key(uint32_t index) const {
        return &arena_[index * static_cast<size_t>(words_)];
    }
    size_t Size() const { return count_; }
    // Bytes held by the table (for the benchmark's figures).
    size_t Bytes() const { return arena_.capacity() * 8 + slots_.capacity() * 4; }

private:
    size_t Hash(const uint64_t* key) const;
    void Grow();

    int words_ = 1;
    size_t count_ = 0;
    size_t mask_ = 0;
    std::vector<uint64_t> arena_;
    std::vector<uint32_t> slots_;
};

}  // namespace levels
