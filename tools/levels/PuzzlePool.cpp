/*
 * Collects puzzles without twins and moves them to and from text of one JSON record a line. Both
 * ways in, a search result and a parsed record, end in Add(PoolEntry), which keeps the set of
 * symmetry keys in step with the entry list. Parse checks each record's fields and figures before
 * adding it, and reads back what Text writes.
 */
#include "tools/levels/PuzzlePool.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/model/LevelDataError.h"
#include "tools/levels/ClosedSides.h"
#include "tools/levels/LevelSymmetry.h"
#include "tools/levels/LevelWriter.h"

namespace levels {

bool PuzzlePool::Add(PoolEntry entry) {
    // The first of two twins stays and the later one is dropped, whatever its figures. The key
    // also covers the closed sides, so one level with different sides closed can be two entries.
    // It must be taken before entry is moved from.
    if (!keys_.insert(SymmetricLevelKey(entry.level, entry.closed)).second) return false;
    entries_.push_back(std::move(entry));
    return true;
}

bool PuzzlePool::Add(const LevelDatabase& db, const LayoutPuzzle& p) {
    PoolEntry e;
    e.level = p.layout.ToLevel(db, p.start);
    e.cars = static_cast<int>(p.layout.cars.size());
    e.fewest = p.fewest;
    e.repositioning = p.repositioning;
    e.trapsAtStart = p.trapsAtStart;
    e.trapAt = p.trapAt;
    e.family = p.family;
    e.states = p.states;
    e.closed = p.layout.closed;
    return Add(std::move(e));
}

std::vector<int> PuzzlePool::Histogram() const {
    std::vector<int> h;
    for (const auto& e : entries_) {
        // A negative count is put under 0 so that the index stays valid. Counts 0, 2 and 2 give
        // {1, 0, 2}, and an empty pool gives an empty list.
        const size_t r = static_cast<size_t>(std::max(0, e.repositioning));
        if (h.size() <= r) h.resize(r + 1, 0);
        ++h[r];
    }
    return h;
}

std::string PuzzlePool::Text() const {
    std::string out;
    for (const auto& e : entries_) {
        nlohmann::json j;
        j["level"] = LevelWriter::LevelJson(e.level);
        j["fewest"] = e.fewest;
        j["cars"] = e.cars;
        j["repositioning"] = e.repositioning;
        j["traps"] = e.trapsAtStart;
        j["trapAt"] = e.trapAt;
        j["family"] = e.family;
        j["states"] = e.states;
        // Only yards carry the field: a pool of open puzzles reads as it always did.
        if (e.closed != 0) j["closed"] = ClosedSideNames(e.closed);
        // dump() without an indent writes no line breaks, which Parse needs because it splits the
        // text at them.
        out += j.dump() + "\n";
    }
    return out;
}

// Adds to what the pool already holds. Records before a malformed one stay added when it throws.
void PuzzlePool::Parse(const LevelDatabase& db, const std::string& text, const std::string& file) {
    std::istringstream in(text);
    std::string line;
    // Blank lines are skipped but still counted, so the number in an error matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        const std::string where = fmt::format("{} line {}", file, number);
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(line);
        } catch (const nlohmann::json::exception& e) {
            throw LevelDataError(fmt::format("{}: not JSON ({})", where, e.what()));
        }
        auto field = [&](const char* name) -> int64_t {
            if (!j.is_object() || !j.contains(name) || !j[name].is_number_integer()) {
                throw LevelDataError(
                    fmt::format("{}: field \"{}\" is missing or not a whole number", where, name));
            }
            return j[name].get<int64_t>();
        };
        if (!j.is_object() || !j.contains("level")) {
            throw LevelDataError(fmt::format("{}: field \"level\" is missing", where));
        }
        PoolEntry e;
        e.level = db.ParseLevel(j["level"], where, number);
        e.fewest = static_cast<int>(field("fewest"));
        e.cars = static_cast<int>(field("cars"));
        e.repositioning = static_cast<int>(field("repositioning"));
        e.trapsAtStart = static_cast<int>(field("traps"));
        // Older records have no line trap measured.
        if (j.contains("trapAt")) {
            // A record without the field keeps -1, the same value as a line with no trap.
            e.trapAt = static_cast<int>(field("trapAt"));
            if (e.trapAt < -1 || e.trapAt > 2)
                throw LevelDataError(fmt::format("{}: field \"trapAt\" is {}, not -1 to 2", where, e.trapAt));
        }
        // Values above the signed range survive: they wrap to negative in field() and this cast
        // wraps them back.
        e.family = static_cast<uint64_t>(field("family"));
        e.states = static_cast<uint64_t>(field("states"));
        if (j.contains("closed")) {
            const auto& c = j["closed"];
            if (!c.is_array())
                throw LevelDataError(fmt::format("{}: field \"closed\" is not a list of sides", where));
            for (const auto& name : c) {
                const auto bit = name.is_string() ? ClosedSideBit(name.get<std::string>()) : std::nullopt;
                if (!bit) {
                    throw LevelDataError(fmt::format(
                        "{}: field \"closed\" holds {}, not left, right, top or bottom", where,
                        name.dump()));
                }
                // Sides are joined as bits, so a name given twice does no harm.
                e.closed |= *bit;
            }
            // A yard shut on every side could never be emptied.
            if (e.closed == side::ALL)
                throw LevelDataError(fmt::format("{}: field \"closed\" closes all four sides", where));
        }
        // The figures are stored redundantly, so a hand-edited record is caught: 8 cars placed
        // with fewest 10 must say cars 8 and repositioning 2.
        if (e.cars != static_cast<int>(e.level.movableObjects.size()) ||
            e.repositioning != e.fewest - e.cars) {
            throw LevelDataError(fmt::format(
                "{}: figures do not agree (cars {}, fewest {}, repositioning {}, {} cars placed)",
                where, e.cars, e.fewest, e.repositioning, e.level.movableObjects.size()));
        }
        // The result is ignored on purpose: a twin is skipped without an error, so reading the
        // same file twice adds nothing.
        Add(std::move(e));
    }
}

}  // namespace levels
