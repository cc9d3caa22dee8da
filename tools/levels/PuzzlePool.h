// PuzzlePool: the distinct puzzles the layout search found, with their figures, kept in a file
// of one JSON record a line ({"level":{...},"fewest":F,"cars":N,"repositioning":R,"traps":T,"trapAt":A,
// "family":F,"states":S}) so that long searches add up and the set is dealt from what is there.
// A yard's record also names its closed sides ("closed":["left","top"]); a record without the
// field is open on all four. Two puzzles that are the same up to a turn or a mirror (closed
// sides turned with them) are one entry.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/model/Level.h"
#include "game/model/LevelDatabase.h"
#include "tools/levels/LayoutSearch.h"

namespace levels {

struct PoolEntry {
    Level level;
    int cars = 0;
    int fewest = 0;
    int repositioning = 0;
    int trapsAtStart = 0;
    int trapAt = -1;  // first of the line's first three positions with a trap (-1: none or older)
    uint64_t family = 0;
    uint64_t states = 0;
    uint8_t closed = 0;  // rims no car may leave by (side:: bits)
};

class PuzzlePool {
public:
    // Adds the entry unless a twin is already there; true when added.
    bool Add(PoolEntry entry);
    bool Add(const LevelDatabase& db, const LayoutPuzzle& puzzle);
    const std::vector<PoolEntry>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }
    // How many entries have each repositioning count (index = count).
    std::vector<int> Histogram() const;

    std::string Text() const;
    // Reads a pool file's text; file names it in errors. Throws LevelDataError naming the file,
    // the line and the field on a malformed record.
    void Parse(const LevelDatabase& db, const std::string& text, const std::string& file);

private:
    std::vector<PoolEntry> entries_;
    std::set<std::string> keys_;
};

}  // namespace levels
