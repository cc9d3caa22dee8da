// unpark-levels: validate, solve, generate and grade the level set (argument parsing and
// wiring only; the work is in tools/levels).
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/model/LevelDataError.h"
#include "game/model/LevelDatabase.h"
#include "game/model/TutorialDatabase.h"
#include "tools/levels/ClosedSides.h"
#include "tools/levels/Curriculum.h"
#include "tools/levels/DepthGauge.h"
#include "tools/levels/Generator.h"
#include "tools/levels/LevelSymmetry.h"
#include "tools/levels/LevelWriter.h"
#include "tools/levels/PuzzlePool.h"
#include "tools/levels/PuzzleSearch.h"
#include "tools/levels/Validator.h"

namespace {

using namespace levels;

// The content root must be set before the load, which names its resource without a folder. A
// failed load is printed here and returned as null, and the commands answer that with exit code 1.
std::unique_ptr<LevelDatabase> LoadDatabase(const std::string& content) {
    engine::Resources::SetContentRoot(content);
    try {
        return LevelDatabase::Load("LevelDatabase");
    } catch (const std::exception& e) {
        std::cerr << "unpark-levels: " << e.what() << "\n";
        return nullptr;
    }
}

const char* StatusText(SolveStatus s) {
    switch (s) {
        case SolveStatus::Solved:
            return "solved";
        case SolveStatus::Unsolvable:
            return "UNSOLVABLE";
        // Covers any status that is neither a solution nor a proof that there is none.
        default:
            return "UNDECIDED";
    }
}

// Gathers the problems from all the checks and prints them at the end, so one bad level does not
// hide the next. Any single problem makes the exit code 1.
int Validate(const std::string& content, bool quiet, size_t maxStates) {
    auto db = LoadDatabase(content);
    if (!db) return 1;
    std::unique_ptr<TutorialDatabase> tutorials;
    std::vector<std::string> errors;
    try {
        tutorials = TutorialDatabase::Load(*db, "TutorialDatabase");
    } catch (const std::exception& e) {
        // A tutorial file that fails to load counts as one problem and skips the tutorial checks,
        // while the levels are still checked.
        errors.push_back(e.what());
    }
    Validator v(maxStates);
    for (auto& e : v.CheckCatalogues(*db)) errors.push_back(e);
    if (tutorials) {
        for (auto& e : v.CheckTutorials(*db, *tutorials)) errors.push_back(e);
    }
    for (auto& e : v.CheckDuplicates(*db)) errors.push_back(e);
    if (!quiet) {
        fmt::print("{:>5} {:>7} {:>5} {:>5} {:>5} {:>5} {:>6} {:>9} {:>9} {:>8}\n", "level", "size",
                   "cars", "obst", "gates", "peds", "swipes", "dead-end", "states", "ms");
    }
    double totalMs = 0;
    for (int i = 0; i < db->LevelsCount(); ++i) {
        LevelCheck c = v.CheckLevel(*db, i);
        totalMs += c.milliseconds;
        for (auto& e : c.errors) errors.push_back(e);
        if (!quiet) {
            // The status is appended only when a level is not solved, so a clean table has nothing
            // after the time column.
            fmt::print(
                "{:>5} {:>7} {:>5} {:>5} {:>5} {:>5} {:>6} {:>8.0f}% {:>9} {:>8.1f}{}\n", i + 1,
                fmt::format("{}x{}", c.size.x, c.size.y), c.cars, c.obstacles, c.gates,
                c.pedestrians, c.fewestSwipes, c.DeadEndShare() * 100, c.states, c.milliseconds,
                c.status == SolveStatus::Solved ? "" : fmt::format("  {}", StatusText(c.status)));
        }
    }
    // The summary goes to standard output and the problems to standard error, so they can be
    // redirected apart.
    fmt::print("{} levels, {} tutorials, solved in {:.0f} ms; {} problem(s)\n", db->LevelsCount(),
               tutorials ? tutorials->tutorials.size() : 0, totalMs, errors.size());
    for (const auto& e : errors) fmt::print(stderr, "error: {}\n", e);
    return errors.empty() ? 0 : 1;
}

// The optimal line step by step as boards, for checking a level by eye: the start, then each
// swipe (which car, which way, whether it leaves) and the board after it.
void PrintLine(const Board& board, const std::vector<Move>& moves) {
    // Replays the moves on one state that is changed in place, starting from the board's start
    // position.
    BoardState s = board.Start();
    fmt::print("start:\n{}", board.Render(s));
    int step = 0;
    for (const Move& m : moves) {
        const auto& car = board.Cars()[static_cast<size_t>(m.car)];
        // Letters repeat after 26 cars: car 0 and car 26 are both A, which is why the car's id is
        // printed beside it.
        const char letter = static_cast<char>('A' + m.car % 26);
        // Applied before printing, because the text asks the new state whether the car is gone.
        board.Apply(s, m);
        fmt::print("swipe {}: car {} ('{}') {}{}{}\n{}", ++step, car.id, letter,
                   TutorialInfo::DirectionName(board.Swipe(m.car, m.direction)),
                   s.Get(m.car) == BoardState::GONE ? ", leaves" : ", moves aside",
                   m.gate == GatePhase::Open     ? " (gate open)"
                   : m.gate == GatePhase::Closed ? " (gate closed)"
                                                 : "",
                   board.Render(s));
    }
}

// A level number of 0 means all levels. Numbers are 1-based outside and 0-based inside, so level 7
// makes first and last both 6. One unsolved level is enough for exit code 1.
int Solve(const std::string& content, int levelNumber, bool showPath, size_t maxStates) {
    auto db = LoadDatabase(content);
    if (!db) return 1;
    const int first = levelNumber > 0 ? levelNumber - 1 : 0;
    const int last = levelNumber > 0 ? levelNumber - 1 : db->LevelsCount() - 1;
    // An empty database ends here too, since first is then 0 and so is the count.
    if (first >= db->LevelsCount()) {
        std::cerr << "unpark-levels: there is no level " << levelNumber << " (1.."
                  << db->LevelsCount() << ")\n";
        return 2;
    }
    Solver solver;
    int failures = 0;
    for (int i = first; i <= last; ++i) {
        const Level& level = *db->GetLevel(i);
        // Held in an optional so that the board can be built inside the try block and still be
        // used after it.
        std::optional<Board> built;
        try {
            built = Board::FromLevel(level);
        } catch (const BoardError& e) {
            fmt::print("level {:>3}: cannot be solved: {}\n", i + 1, e.what());
            // A level that makes no valid board is counted as a failure, and the run goes on with
            // the next one.
            ++failures;
            continue;
        }
        const Board& board = *built;
        SolveOptions options;
        options.maxStates = maxStates;
        // Asks for the first swipes to be judged as well; the dead-end figures printed below
        // depend on it.
        options.classifyFirstMoves = true;
        // The clock covers the solver alone, not loading or building the board.
        const auto t0 = std::chrono::steady_clock::now();
        const SolveResult r = solver.Solve(board, options);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        fmt::print(
            "level {:>3}: {}x{}, {} cars: {}, fewest swipes {}, dead-end first swipes {}/{}{}, "
            "{} states ({} to solve), {:.1f} ms\n",
            i + 1, level.size.x, level.size.y, board.CarCount(), StatusText(r.status),
            r.fewestSwipes, r.deadFirstMoves, r.firstMoves,
            r.unknownFirstMoves ? fmt::format(" ({} undecided)", r.unknownFirstMoves) : "",
            r.states, r.searchStates, ms);
        // The comparison adds 1 for a level that was not solved, whether impossible or undecided.
        failures += r.status != SolveStatus::Solved;
        if (showPath && r.status == SolveStatus::Solved) PrintLine(board, r.moves);
    }
    return failures == 0 ? 0 : 1;
}

// Prints one row per block of levels. Unsolved levels stay out of every figure but are listed at
// the end and make the exit code 1.
int Stats(const std::string& content, size_t maxStates, int block) {
    auto db = LoadDatabase(content);
    if (!db) return 1;
    Validator v(maxStates);
    std::vector<std::string> failed;
    DepthGauge gauge;
    DepthOptions depthOptions;
    // The depth measurement gets the same budget as the check, which has already solved the level
    // by then.
    depthOptions.maxStates = maxStates;
    std::vector<int> allReps;  // levels 101 on
    int allTraps = 0;
    // Takes the list by value because it sorts it. An even count averages the middle pair: 2, 4,
    // 5, 9 gives 4.5. An empty list gives 0.
    auto median = [](std::vector<int> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        const size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
    };
    fmt::print("{:>9} {:>11} {:>11} {:>14} {:>9} {:>5} {:>5} | {:>10} {:>5} {:>5} {:>7} {:>7}\n",
               "levels", "size", "cars", "fewest swipes", "dead-end", "peds", "gates",
               "repos. med", "max", ">=6", "trap<=3", "forced");
    // The last block may be short: 120 levels in blocks of 50 give 1-50, 51-100 and 101-120.
    for (int from = 0; from < db->LevelsCount(); from += block) {
        const int to = std::min(db->LevelsCount(), from + block);
        // The minimums start high and the maximums low so that the first solved level replaces
        // them. The test for solved == 0 below keeps these starting values out of the table.
        int minSide = 99, maxSide = 0, minCars = 999, maxCars = 0, minSw = 9999, maxSw = 0,
            peds = 0, gates = 0, solved = 0, traps3 = 0;
        double sumCars = 0, sumSw = 0, sumExtra = 0, sumDead = 0, sumForced = 0;
        std::vector<int> reps;
        int maxExtra = 0;
        for (int i = from; i < to; ++i) {
            LevelCheck c = v.CheckLevel(*db, i);
            if (c.status != SolveStatus::Solved) {
                // A level without a fewest count would drag -1 into the averages.
                failed.push_back(fmt::format("level {}: {}", i + 1,
                                             c.errors.empty() ? StatusText(c.status)
                                                              : c.errors.front()));
                continue;
            }
            ++solved;
            // Reached for solved levels only, so the board is known to build.
            const Depth d = gauge.Measure(Board::FromLevel(*db->GetLevel(i)), depthOptions);
            reps.push_back(d.repositioning);
            // Adds 1 for a level with such a trap, so traps3 counts levels and not traps.
            traps3 += d.TrapInFirstThree();
            sumForced += d.ForcedRatio();
            if (from >= 100) {
                allReps.push_back(d.repositioning);
                allTraps += d.TrapInFirstThree();
            }
            // Width and height go into the same range, so a block holding one 6x9 level shows
            // 6..9.
            minSide = std::min({minSide, c.size.x, c.size.y});
            maxSide = std::max({maxSide, c.size.x, c.size.y});
            minCars = std::min(minCars, c.cars);
            maxCars = std::max(maxCars, c.cars);
            minSw = std::min(minSw, c.fewestSwipes);
            maxSw = std::max(maxSw, c.fewestSwipes);
            // Swipes beyond one per car: 12 cars cleared in 15 swipes give 3.
            maxExtra = std::max(maxExtra, c.fewestSwipes - c.cars);
            sumCars += c.cars;
            sumSw += c.fewestSwipes;
            sumExtra += c.fewestSwipes - c.cars;
            sumDead += c.DeadEndShare();
            // Counts levels that have a pedestrian, and likewise gates below, not how many there
            // are.
            peds += c.pedestrians > 0;
            gates += c.gates > 0;
        }
        // Without this the averages below would divide by zero.
        if (solved == 0) {
            fmt::print("{:>4}-{:<4} no level solved\n", from + 1, to);
            continue;
        }
        const double n = solved;
        fmt::print(
            "{:>4}-{:<4} {:>11} {:>11} {:>14} {:>8.0f}% {:>5} {:>5} | {:>10} {:>5} {:>5} {:>6.0f}% "
            "{:>7.2f}\n",
            from + 1, to, fmt::format("{}..{}", minSide, maxSide),
            fmt::format("{}-{} ({:.0f})", minCars, maxCars, sumCars / n),
            fmt::format("{}-{} ({:.1f})", minSw, maxSw, sumSw / n), sumDead / n * 100, peds, gates,
            fmt::format("{:.1f}", median(reps)), maxExtra,
            std::count_if(reps.begin(), reps.end(), [](int r) { return r >= 6; }),
            100.0 * traps3 / n, sumForced / n);
        (void)sumExtra;
    }
    if (!allReps.empty()) {
        fmt::print(
            "levels 101-{}: median repositioning {:.1f}, {} with 6 or more, hardest {}, {:.0f}% "
            "with a trap among the first three swipes\n",
            db->LevelsCount(), median(allReps),
            std::count_if(allReps.begin(), allReps.end(), [](int r) { return r >= 6; }),
            *std::max_element(allReps.begin(), allReps.end()),
            100.0 * allTraps / static_cast<double>(allReps.size()));
    }
    for (const auto& f : failed) fmt::print(stderr, "error: {}\n", f);
    if (!failed.empty()) {
        fmt::print(stderr, "{} level(s) not solved, left out of the figures\n", failed.size());
    }
    return failed.empty() ? 0 : 1;
}

// Returns false when the file cannot be opened, written or renamed; the target is then still what
// it was before the call.
bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    // Write beside and rename, so a failed run never leaves half a level file.
    const auto tmp = file.string() + ".tmp";
    {
        // The surrounding braces close the stream before the rename. Binary mode keeps the line
        // ends as given.
        std::ofstream out(tmp, std::ios::binary);
        if (!out) return false;
        out << text;
        // Buffered text may fail to reach the disk only now, so the flush is tested before the old
        // file is replaced.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    // Both names lie in the same folder, and the rename replaces an existing target. The error
    // code overload reports failure without throwing.
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

// A file that cannot be opened reads as an empty string, so a caller that must tell the two apart
// has to test for the file first.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Grows the pool file by a layout search on `threads` threads (the same pool for the same seed
// and threads); prints how many puzzles of each depth it holds.
// "left+top" as side bits; "open" is none; nullopt for an unknown name or all four sides.
std::optional<uint8_t> ParseClosedSides(const std::string& text) {
    // "open" is not a side name, so it is handled before the text is split. Its mask of 0 is a
    // valid result and differs from nullopt.
    if (text == "open") return uint8_t{0};
    uint8_t mask = 0;
    size_t from = 0;
    // For "left+top" the first pass reads "left" and moves from to 5, the second finds no plus,
    // reads to the end and moves it to 9, past the size of 8. The <= means that an empty piece, as
    // after a trailing plus, is looked up as well.
    while (from <= text.size()) {
        const size_t plus = std::min(text.find('+', from), text.size());
        const auto bit = ClosedSideBit(std::string_view(text).substr(from, plus - from));
        if (!bit) return std::nullopt;
        // Bits are merged with or, so naming a side twice changes nothing.
        mask |= *bit;
        from = plus + 1;
    }
    // With all four sides shut no car could leave.
    if (mask == side::ALL) return std::nullopt;
    return mask;
}

// Grows the pool file by a layout search on `threads` threads (the same pool for the same seed
// and threads); prints how many puzzles of each depth it holds. Given closed-side masks, thread
// t searches yards shut on closedMasks[t mod n].
int GrowPool(const std::string& content, const std::string& file, uint64_t seed, int threads,
             const LayoutGoal& goal, const std::vector<uint8_t>& closedMasks,
             const std::string& fromFile) {
    auto db = LoadDatabase(content);
    if (!db) return 1;
    PuzzlePool pool;
    // The existing pool is read first, so the run adds to it; a missing file means starting from
    // an empty one.
    if (std::filesystem::exists(file)) pool.Parse(*db, ReadText(file), file);
    // The deepest puzzles of another pool (fuller parks first at equal depth), dealt round the
    // threads as starting points: twelve each.
    std::vector<const PoolEntry*> from;
    // from holds pointers into this pool's entries, so it must outlive the workers and stay
    // unchanged while they run.
    PuzzlePool fromPool;
    if (!fromFile.empty()) {
        fromPool.Parse(*db, ReadText(fromFile), fromFile);
        for (const auto& e : fromPool.Entries()) from.push_back(&e);
        // The stable sort keeps ties in file order, so the same pool file gives the same starting
        // points.
        std::stable_sort(from.begin(), from.end(), [](const PoolEntry* a, const PoolEntry* b) {
            return a->repositioning != b->repositioning ? a->repositioning > b->repositioning
                                                        : a->cars > b->cars;
        });
        // The minimum makes this a cut and never an extension with null pointers. Four threads
        // keep at most 48 entries.
        from.resize(std::min(from.size(), static_cast<size_t>(12 * threads)));
    }
    const size_t before = pool.Size();
    const auto t0 = std::chrono::steady_clock::now();
    // One slot per thread, sized before any thread starts. A worker touches only its own index, so
    // no lock is needed.
    std::vector<std::vector<LayoutPuzzle>> found(static_cast<size_t>(threads));
    std::vector<SearchTally> tallies(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference and lives until after the joins.
        workers.emplace_back([&, t] {
            // Every thread gets its own random stream: seed 7 and thread 3 give 7003. The command
            // line allows at most 64 threads, so neighbouring seeds do not overlap.
            LayoutSearch search(*db, seed * 1'000 + static_cast<uint64_t>(t));
            // A private copy, since the closed sides below differ from thread to thread.
            LayoutGoal mine = goal;
            if (!closedMasks.empty()) mine.closed = closedMasks[static_cast<size_t>(t) % closedMasks.size()];
            search.SetMaxStates(mine.maxStates);
            search.SetMaxMissing(mine.maxMissing);
            std::vector<LayoutPuzzle> starts;
            // Deals like cards: of four threads, number 1 takes entries 1, 5, 9 and so on. The
            // list is sorted by depth, so each thread gets a share of the deepest.
            for (size_t k = static_cast<size_t>(t); k < from.size(); k += static_cast<size_t>(threads)) {
                auto layout = LaneLayout::FromLevel(from[k]->level);
                if (!layout) continue;
                // The closed sides are kept in the pool entry beside the level, so they are put
                // back onto the layout before it is judged.
                layout->first.closed = from[k]->closed;
                // A start is judged again under this run's limits, and one that does not pass is
                // left out.
                if (auto p = search.Judge(layout->first, mine.minCars)) starts.push_back(*p);
            }
            search.SetStartingPoints(std::move(starts));
            search.Run(mine, [&](const LayoutPuzzle& p) { found[static_cast<size_t>(t)].push_back(p); });
            tallies[static_cast<size_t>(t)] = search.Tally();
        });
    }
    // The results may be read only after every worker has finished.
    for (auto& w : workers) w.join();
    SearchTally all;
    for (const auto& t : tallies) {
        all.judged += t.judged;
        all.dropped += t.dropped;
        all.deepest = std::max(all.deepest, t.deepest);
    }
    fmt::print("{} layouts judged, {} given up, deepest met {}\n", all.judged, all.dropped, all.deepest);
    // Results are merged in thread order and not in order of discovery, so the scheduling of the
    // threads does not change the pool.
    for (const auto& part : found) {
        for (const auto& p : part) pool.Add(*db, p);
    }
    if (!WriteFile(file, pool.Text())) {
        std::cerr << "unpark-levels: cannot write " << file << "\n";
        return 1;
    }
    // The index is the number of repositioning swipes and the value the number of puzzles. Empty
    // depths are skipped, so a line may read " 6:12 8:3".
    const std::vector<int> h = pool.Histogram();
    std::string table;
    for (size_t r = 0; r < h.size(); ++r) {
        if (h[r] > 0) table += fmt::format(" {}:{}", r, h[r]);
    }
    fmt::print("{} puzzles ({} new) in {:.1f} s; by repositioning swipes:{}\n", pool.Size(),
               pool.Size() - before,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), table);
    return 0;
}

// A pool file's text with the records of yards with a closed side blanked out (such a yard
// never needs a car moved aside, so it adds nothing to a park); the lines keep their numbers
// for the errors.
std::string OpenYardsText(const std::string& text) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        // A test on the raw text: a line that holds the quoted key is blanked whatever value
        // follows it, so a record has to fit on one line.
        if (line.find("\"closed\"") == std::string::npos) out += line;
        out += "\n";
    }
    return out;
}

// Works in three stages: the whole set is made in memory, then written beside the old one, then
// moved into place. Problems found in the first two stages leave the old set untouched.
int GenerateSet(const std::string& content, uint64_t seed, int count, int perFile, int candidates,
                int threads, const std::string& poolFile, bool parks,
                const std::string& partnersFile) {
    auto db = LoadDatabase(content);
    if (!db) return 1;
    PuzzlePool pool;
    if (!poolFile.empty()) pool.Parse(*db, ReadText(poolFile), poolFile);
    // The parks pick their partners from the set's pool and the extra yards.
    PuzzlePool partners = pool;
    // The extra yards go into the copy only, so they can be chosen as partners but are not dealt
    // as levels themselves.
    if (!partnersFile.empty()) {
        // Tested here because a missing file would otherwise read as empty text and pass for a
        // pool without yards.
        if (!std::filesystem::exists(partnersFile)) {
            std::cerr << "unpark-levels: no partner pool " << partnersFile << "\n";
            return 1;
        }
        partners.Parse(*db, OpenYardsText(ReadText(partnersFile)), partnersFile);
    }
    const auto t0 = std::chrono::steady_clock::now();
    // Reports levels 1 and 2 and then every 25th, on standard error.
    const auto progress = [](int n, const GeneratedLevel& g) {
        if (n % 25 == 0 || n <= 2) {
            fmt::print(stderr, "level {}: {}x{}, {} cars, fewest {}\n", n, g.level.size.x,
                       g.level.size.y, g.metrics.cars, g.metrics.fewestSwipes);
        }
    };
    // threads > 0: the puzzle ladder made by search; otherwise the older placement generator.
    LevelSet set = !poolFile.empty()
                       ? Curriculum::BuildFromPool(*db, seed, count, std::max(1, threads), pool, progress)
                   : threads > 0 ? Curriculum::BuildSearched(*db, seed, count, threads, progress)
                                 : Curriculum::Build(*db, seed, count, candidates, progress);
    // Parks are put together from pool entries, so the flag has no effect without a pool file.
    if (parks && !poolFile.empty()) {
        const int made = Curriculum::ComposeParks(*db, seed, partners, set);
        fmt::print(stderr, "{} levels made parks of two yards\n", made);
        // The reordered levels are collected in a second set, which then replaces the first.
        LevelSet seeking;
        const int moved = Curriculum::SeekEarlyTraps(set, seed, Curriculum::FIRST_DEALT, 24, seeking);
        set = std::move(seeking);
        fmt::print(stderr, "{} levels given a car order whose line meets a trap early\n", moved);
    }
    // Checked before anything on disk is touched.
    if (static_cast<int>(set.levels.size()) < count) {
        std::cerr << "unpark-levels: only " << set.levels.size() << " of " << count
                  << " levels could be made; the old set is kept\n";
        return 1;
    }
    // The new set is written beside the old one and swapped in only when every file of it is
    // there: a failed run leaves the shipped set as it was.
    namespace fs = std::filesystem;
    const fs::path root(content);
    const fs::path dir = root / "levels";
    const fs::path fresh = root / "levels.new";
    const fs::path old = root / "levels.old";
    std::error_code ec;
    // Leftovers of an earlier run are cleared first. Files in levels.new would mix with the new
    // set, and a filled levels.old would block the rename further down.
    fs::remove_all(fresh, ec);
    fs::remove_all(old, ec);
    // A false result without an error means that the folder was already there, so this also
    // catches a removal that did not work.
    if (!fs::create_directories(fresh, ec) || ec) {
        std::cerr << "unpark-levels: cannot create " << fresh.string() << "\n";
        return 1;
    }
    // Drops the unfinished folder and returns the exit code, so a caller can write "return
    // fail(...)".
    auto fail = [&](const std::string& what) {
        std::cerr << "unpark-levels: cannot write " << what << "; the old set is kept\n";
        fs::remove_all(fresh, ec);
        return 1;
    };
    std::vector<std::string> files;
    // With 120 levels and 50 per file the names are levels_001-050, levels_051-100 and
    // levels_101-120; the last file takes the remainder.
    for (size_t from = 0; from < set.levels.size(); from += static_cast<size_t>(perFile)) {
        const size_t to = std::min(set.levels.size(), from + static_cast<size_t>(perFile));
        std::vector<const Level*> part;
        for (size_t i = from; i < to; ++i) part.push_back(&set.levels[i].level);
        const std::string name = fmt::format("levels_{:03}-{:03}", from + 1, to);
        if (!WriteFile(fresh / (name + ".json"), LevelWriter::LevelFileText(part)))
            return fail((fresh / (name + ".json")).string());
        // Listed without ".json"; RepairWalks adds the extension itself when it opens these names.
        files.push_back("levels/" + name);
    }
    // What else lives in the folder (its README) moves over with the set.
    if (fs::is_directory(dir)) {
        for (const auto& f : fs::directory_iterator(dir)) {
            // The .json files in the old folder are the levels being replaced, so they are not
            // carried over.
            if (f.path().extension() != ".json" && f.is_regular_file())
                fs::copy_file(f.path(), fresh / f.path().filename(), ec);
        }
    }
    // Point the database at the new files; everything else in it stays as written.
    const auto dbFile = root / "LevelDatabase.json";
    std::ifstream in(dbFile, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string list = "\"levelFiles\": " + nlohmann::json(files).dump();
    const auto at = text.find("\"levelFiles\"");
    // Takes the first closing bracket after the key as the end of the list, which holds as long as
    // no file name in it contains one. A missing key passes npos on, so one test below covers both
    // cases.
    const auto end = at == std::string::npos ? at : text.find(']', at);
    if (end == std::string::npos) {
        std::cerr << "unpark-levels: " << dbFile.string()
                  << " has no \"levelFiles\" list to update\n";
        fs::remove_all(fresh, ec);
        return 1;
    }
    // Replaces from the key up to and including the bracket, hence the + 1.
    text.replace(at, end + 1 - at, list);
    // Both databases are also written under temporary names first, so after this point only
    // renames are left to fail.
    const fs::path dbNew = root / "LevelDatabase.json.new";
    const fs::path tutNew = root / "TutorialDatabase.json.new";
    if (!WriteFile(dbNew, text)) return fail(dbNew.string());
    if (!WriteFile(tutNew, LevelWriter::TutorialFileText(set.tutorials)))
        return fail(tutNew.string());
    // Each rename runs only if the one before it worked. The level folder goes first, so the
    // database does not name the new files before they are in place.
    if (fs::exists(dir)) fs::rename(dir, old, ec);
    if (!ec) fs::rename(fresh, dir, ec);
    if (!ec) fs::rename(dbNew, dbFile, ec);
    if (!ec) fs::rename(tutNew, root / "TutorialDatabase.json", ec);
    if (ec) {
        std::cerr << "unpark-levels: cannot move the new set into " << dir.string() << ": "
                  << ec.message() << "\n";
        return 1;
    }
    // Removed only after the last rename; if a later move fails, the previous levels are still in
    // levels.old.
    fs::remove_all(old, ec);
    fmt::print("{} levels in {} files, {} tutorials, {:.1f} s\n", set.levels.size(), files.size(),
               set.tutorials.size(),
               std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return 0;
}

// Makes levels of one shape without repeats. If too few turn up, those found are still written
// before the exit code becomes 1.
int Generate(const std::string& content, uint64_t seed, int count, const ShapeOptions& shape,
             const std::string& out) {
    auto db = LoadDatabase(content);
    if (!db) return 1;
    Generator gen(*db, seed);
    std::vector<GeneratedLevel> made;
    std::set<std::string> seen;
    // Four tries per wanted level, so asking for 10 stops after 40 even if the shape yields fewer.
    for (int k = 0; k < count * 4 && static_cast<int>(made.size()) < count; ++k) {
        auto g = gen.Generate(shape);
        // Inserting the key both tests for a repeat and records it. A failed or repeated level
        // uses up a try.
        if (!g || !seen.insert(LevelKey(g->level)).second) continue;
        fmt::print(stderr,
                   "{:>3}: {}x{}, {} cars, fewest swipes {} (+{}), dead-end first swipes {}/{}, "
                   "free at start {}, exit rounds {}, {} states ({} to solve)\n",
                   made.size() + 1, g->level.size.x, g->level.size.y, g->metrics.cars,
                   g->metrics.fewestSwipes, g->metrics.extraSwipes, g->metrics.deadFirstMoves,
                   g->metrics.firstMoves, g->metrics.freeAtStart, g->metrics.exitRounds,
                   g->metrics.states, g->metrics.searchStates);
        made.push_back(std::move(*g));
    }
    // The pointers are collected once made is complete, because adding to it can move its
    // elements.
    std::vector<const Level*> levels;
    for (const auto& g : made) levels.push_back(&g.level);
    const std::string text = LevelWriter::LevelFileText(levels);
    // With no name or "-" the level file goes to standard output. The progress lines go to
    // standard error, so the output can be piped as it is.
    if (out.empty() || out == "-") {
        std::cout << text;
    } else if (!WriteFile(out, text)) {
        std::cerr << "unpark-levels: cannot write " << out << "\n";
        return 1;
    }
    if (static_cast<int>(made.size()) < count) {
        std::cerr << "unpark-levels: only " << made.size() << " of " << count
                  << " levels found for this shape\n";
        return 1;
    }
    return 0;
}

// Levels of one shape found by search towards a band of repositioning swipes.
int Search(const std::string& content, uint64_t seed, int count, const PuzzleGoal& goal,
           const std::string& out) {
    auto db = LoadDatabase(content);
    if (!db) return 1;
    std::vector<FoundPuzzle> made;
    std::set<std::string> seen;
    // As in Generate, four tries per wanted level bound the run.
    for (int k = 0; k < count * 4 && static_cast<int>(made.size()) < count; ++k) {
        // Every try gets a fresh search with its own seed, so its result does not depend on how
        // many draws the tries before it used.
        PuzzleSearch search(*db, seed + static_cast<uint64_t>(k));
        const auto t0 = std::chrono::steady_clock::now();
        auto f = search.Find(goal);
        if (!f || !seen.insert(SymmetricLevelKey(f->level)).second) continue;
        const Depth& d = f->depth;
        fmt::print(stderr,
                   "{:>3}: {}x{}, {} cars, {} stoppers, fewest {} (repositioning {}), traps {} "
                   "({} dead), first trap at {}, forced {:.2f}, {} steps, {:.1f} s\n",
                   made.size() + 1, f->level.size.x, f->level.size.y, d.cars,
                   f->level.obstacles.size(), d.fewest, d.repositioning, d.trapSwipes,
                   d.deadTraps, d.firstTrapAt, d.ForcedRatio(), f->iterations,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        made.push_back(std::move(*f));
    }
    std::vector<const Level*> levels;
    for (const auto& g : made) levels.push_back(&g.level);
    const std::string text = LevelWriter::LevelFileText(levels);
    if (out.empty() || out == "-") {
        std::cout << text;
    } else if (!WriteFile(out, text)) {
        std::cerr << "unpark-levels: cannot write " << out << "\n";
        return 1;
    }
    // Whatever was found has been written by now; the exit code tells whether it was enough.
    return static_cast<int>(made.size()) < count ? 1 : 0;
}

// Levels that the pedestrian's walk leaves without a way out get a new walking path; the other
// levels and every file without such a level stay byte for byte as they are.
int RepairWalks(const std::string& content, uint64_t seed, size_t maxStates) {
    auto db = LoadDatabase(content);
    if (!db) return 1;
    std::vector<Level> levels;
    // Works on copies, since a changed level is later written back together with the unchanged
    // ones of its file.
    for (int i = 0; i < db->LevelsCount(); ++i) levels.push_back(*db->GetLevel(i));
    Solver solver;
    std::set<size_t> changed;
    int failures = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Without way points there is no walk to repair.
        if (levels[i].wayPoints.empty()) continue;
        SolveOptions options;
        options.maxStates = maxStates;
        // A walk must leave the level solvable and fair to a person on the optimal line.
        auto fair = [&](const Level& l) {
            // The windows are checked along the solver's moves, which exist only for a solved
            // level, so the status is tested first.
            const Board b = Board::FromLevel(l);
            const SolveResult r = solver.Solve(b, options);
            return r.status == SolveStatus::Solved &&
                   Validator::CheckWalkWindows(b, l.wayPoints, r.moves).empty();
        };
        if (fair(levels[i])) continue;
        // Seeded by level index, so a level's new walk does not depend on how many levels before
        // it needed one.
        Generator gen(*db, seed + i);
        const auto before = levels[i].wayPoints;
        std::optional<LevelMetrics> m;
        for (int t = 0; t < 50; ++t) {
            // Each try starts again from the stored level, so a rejected walk leaves no trace. The
            // generator carries on from its last draw, which lets the tries differ.
            Level candidate = levels[i];
            m = gen.ReplaceWalk(candidate, maxStates);
            if (m && fair(candidate)) {
                levels[i] = std::move(candidate);
                break;
            }
            // After the loop m tells whether a walk was accepted. Without the reset, a last
            // candidate that solved but was not fair would count as a success.
            m.reset();
        }
        if (m) {
            auto text = [](const std::vector<glm::ivec2>& points) {
                std::string t;
                for (const auto& p : points) t += fmt::format("({}, {})", p.x, p.y);
                return t;
            };
            fmt::print("level {}: walk {} -> {}, fewest swipes {}\n", i + 1, text(before),
                       text(levels[i].wayPoints), m->fewestSwipes);
            changed.insert(i);
        } else {
            fmt::print("level {}: no walking path keeps it solvable\n", i + 1);
            ++failures;
        }
    }
    // Rewrite the files that hold a changed level.
    size_t first = 0;
    // Levels are numbered through the files in this order. After a first file of 50 levels, the
    // second one covers indices 50 to 99.
    for (const std::string& file : db->levelFiles) {
        const auto path = std::filesystem::path(content) / (file + ".json");
        std::ifstream in(path, std::ios::binary);
        // The size of each file is counted from the file itself, because the loaded levels form
        // one run without file borders.
        const size_t n = nlohmann::json::parse(in).at("levels").size();
        in.close();
        bool touched = false;
        std::vector<const Level*> part;
        for (size_t i = first; i < first + n && i < levels.size(); ++i) {
            part.push_back(&levels[i]);
            touched |= changed.count(i) > 0;
        }
        // Moves on for untouched files too, otherwise later files would be matched with the wrong
        // levels.
        first += n;
        // A file is written only if it holds a changed level.
        if (touched && !WriteFile(path, LevelWriter::LevelFileText(part))) {
            std::cerr << "unpark-levels: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    fmt::print("{} level(s) given a new walk, {} left unsolvable\n", changed.size(), failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

// Declares the options of every subcommand, parses, checks the combinations that a single range
// cannot express, and hands over to one function, whose result is the exit code.
int main(int argc, char** argv) {
    CLI::App app{"unpark-levels: validate, solve, generate and grade Unpark levels"};
    // Exactly one subcommand must be given; none or two is a parse error.
    app.require_subcommand(1);
    std::string content = UNPARK_CONTENT_DIR;
    // Used by validate, solve, stats and generate for one shape, and as an upper limit for search.
    // The pool and repair-walks commands have budgets of their own, and generate --set does not
    // take this one.
    size_t maxStates = 2'000'000;
    app.add_option("--content", content, "content folder (holds LevelDatabase.json)");
    app.add_option("--max-states", maxStates, "state budget of one search")
        ->check(CLI::Range(size_t{1}, size_t{1} << 32));

    auto* validate =
        app.add_subcommand("validate", "check every level and tutorial, print a table");
    bool quiet = false;
    validate->add_flag("--quiet", quiet, "print only the summary and the problems");

    auto* solve = app.add_subcommand("solve", "fewest swipes of one level (or all)");
    // 0 stands for all levels. The range starts at 1, so that value can come only from leaving the
    // option out.
    int level = 0;
    bool path = false;
    solve->add_option("--level", level, "level number, 1-based (default: all)")
        ->check(CLI::Range(1, 1'000'000));
    solve->add_flag("-v,--verbose,--path", path, "print the optimal line step by step as boards");

    auto* generate =
        app.add_subcommand("generate", "generate levels of one shape, or the whole set");
    // Seeds are read as signed numbers and checked to be at least 0 before the cast to unsigned,
    // so a negative seed is refused and does not wrap to a huge one.
    int64_t seed = 1;
    int count = 10, perFile = 50, candidates = 4;
    // Chooses between two commands in one: with it the output file and shape options are not used,
    // without it the options marked (--set) are not.
    bool wholeSet = false;
    std::string out;
    ShapeOptions shape;
    // Every value is checked here, before anything is read or written.
    generate->add_option("--seed", seed, "random seed")
        ->required()
        ->check(CLI::Range(int64_t{0}, INT64_MAX));
    generate->add_option("--count", count, "number of levels")
        ->required()
        ->check(CLI::Range(1, 100'000));
    generate->add_flag("--set", wholeSet, "write the shipped set into the content folder");
    generate->add_option("--per-file", perFile, "levels per file (--set)")
        ->check(CLI::Range(1, 100'000));
    generate->add_option("--candidates", candidates, "candidates per level (--set)")
        ->check(CLI::Range(1, 10'000));
    // 0 cannot be typed and means the option was left out. Without a pool it selects the placement
    // generator; with a pool it counts as one thread.
    int searchThreads = 0;
    generate->add_option("--search-threads", searchThreads,
                         "make the set by puzzle search on this many threads (--set)")
        ->check(CLI::Range(1, 64));
    std::string setPool;
    generate->add_option("--pool", setPool,
                         "deal the levels after the gentle start from this pool file (--set)");
    bool parks = false;
    generate->add_flag("--parks", parks,
                       "make the hard levels parks of two yards from the pool (--set --pool)");
    std::string partnersPool;
    generate->add_option("--partners", partnersPool,
                         "more yards for the parks, beside the pool (--parks; closed yards skipped)");
    generate->add_option("--out", out, "level file to write (default: standard output)");
    generate->add_option("--width", shape.width, "board columns")->check(CLI::Range(2, 15));
    generate->add_option("--height", shape.height, "board rows")->check(CLI::Range(2, 15));
    generate->add_option("--min-cars", shape.minCars, "fewest cars")->check(CLI::Range(1, 64));
    generate->add_option("--max-cars", shape.maxCars, "most cars")->check(CLI::Range(1, 64));
    generate->add_option("--obstacles", shape.obstacles, "static obstacles")
        ->check(CLI::Range(0, 40));
    generate->add_option("--gates", shape.gates, "moving gates")->check(CLI::Range(0, 1));
    generate->add_flag("--pedestrian", shape.pedestrian, "add a walking path and a pedestrian");
    generate->add_option("--blocked", shape.blockedShare, "share of cars placed without a way out")
        ->check(CLI::Range(0.0, 1.0));
    generate->add_option("--locked", shape.lockedCorners, "locked corners (one extra swipe each)")
        ->check(CLI::Range(0, 4));
    generate->add_option("--harden", shape.hardenTries, "tries to move cars into harder spots")
        ->check(CLI::Range(0, 10000));

    auto* search = app.add_subcommand("search", "levels of one shape found by search");
    PuzzleGoal goal;
    int searchCount = 5;
    int64_t searchSeed = 1;
    std::string searchOut;
    search->add_option("--seed", searchSeed, "random seed")->check(CLI::Range(int64_t{0}, INT64_MAX));
    search->add_option("--count", searchCount, "number of levels")->check(CLI::Range(1, 100'000));
    search->add_option("--width", goal.width, "board columns")->check(CLI::Range(3, 15));
    search->add_option("--height", goal.height, "board rows")->check(CLI::Range(3, 15));
    search->add_option("--min-cars", goal.minCars, "fewest cars")->check(CLI::Range(1, 64));
    search->add_option("--max-cars", goal.maxCars, "most cars")->check(CLI::Range(1, 64));
    search->add_option("--min-stoppers", goal.minStoppers, "fewest stoppers")->check(CLI::Range(0, 40));
    search->add_option("--max-stoppers", goal.maxStoppers, "most stoppers")->check(CLI::Range(0, 40));
    search->add_option("--min-rep", goal.minRepositioning, "fewest repositioning swipes aimed at")
        ->check(CLI::Range(0, 200));
    search->add_option("--max-rep", goal.maxRepositioning, "most repositioning swipes aimed at")
        ->check(CLI::Range(0, 200));
    search->add_option("--rings", goal.rings, "rings of four cars to start from")
        ->check(CLI::Range(0, 8));
    search->add_flag("--trap", goal.wantTrap, "a trap swipe among the first three");
    search->add_flag("--pedestrian", goal.pedestrian, "a walk and a pedestrian on it");
    search->add_option("--iterations", goal.iterations, "annealing steps")
        ->check(CLI::Range(1, 10'000'000));
    search->add_option("--ring-tries", goal.ringTries, "random spots tried for the rings")
        ->check(CLI::Range(1, 100'000));
    search->add_flag("--keep-rings", goal.keepRings, "leave the planted rings as they are");
    search->add_option("--temperature", goal.temperature, "annealing temperature at the start")
        ->check(CLI::Range(0.0, 100.0));
    // Empty when the option is not given, in which case the goal's own weights stay. Four values
    // are required otherwise.
    std::vector<int> kinds;
    search->add_option("--kinds", kinds, "weights of car, van, bus and truck")->expected(4);
    search->add_option("--out", searchOut, "level file to write (default: standard output)");

    auto* repair = app.add_subcommand(
        "repair-walks",
        "give levels whose pedestrian walk blocks every way out, or is unfair to a person, a new walk");
    int64_t repairSeed = 1;
    // Much smaller than the general budget, so a new walk is accepted only if the level stays
    // cheap to solve.
    size_t repairStates = 30'000;
    repair->add_option("--seed", repairSeed, "random seed (plus the level index)")
        ->check(CLI::Range(int64_t{0}, INT64_MAX));
    repair->add_option("--budget", repairStates, "state budget a repaired level must solve in")
        ->check(CLI::Range(size_t{1}, size_t{1} << 32));

    auto* poolCmd = app.add_subcommand("pool", "grow the pool of deep puzzles by layout search");
    std::string poolFile = "levels-pool.jsonl";
    int64_t poolSeed = 1;
    int poolThreads = 1;
    LayoutGoal layoutGoal;
    poolCmd->add_option("--file", poolFile, "pool file (read when there, then rewritten)");
    poolCmd->add_option("--seed", poolSeed, "random seed")->check(CLI::Range(int64_t{0}, INT64_MAX));
    poolCmd->add_option("--threads", poolThreads, "search threads")->check(CLI::Range(1, 64));
    poolCmd->add_option("--iterations", layoutGoal.iterations, "layouts judged per thread")
        ->check(CLI::Range(1, 100'000'000));
    poolCmd->add_option("--restart", layoutGoal.restartAfter,
                        "layouts without progress before a fresh start")
        ->check(CLI::Range(1, 100'000'000));
    poolCmd->add_option("--min-cars", layoutGoal.minCars, "fewest cars")->check(CLI::Range(1, 64));
    poolCmd->add_option("--max-cars", layoutGoal.maxCars, "most cars")->check(CLI::Range(1, 64));
    poolCmd->add_option("--min-stoppers", layoutGoal.minStoppers, "fewest stoppers")
        ->check(CLI::Range(0, 40));
    poolCmd->add_option("--max-stoppers", layoutGoal.maxStoppers, "most stoppers")
        ->check(CLI::Range(0, 40));
    poolCmd->add_option("--seconds", layoutGoal.seconds,
                        "stop each thread after this long (the pool then depends on the machine)")
        ->check(CLI::Range(0.0, 1e6));
    poolCmd->add_option("--min-rings", layoutGoal.minRings, "fewest rings of four cars planted")
        ->check(CLI::Range(0, 8));
    poolCmd->add_option("--max-rings", layoutGoal.maxRings, "most rings of four cars planted")
        ->check(CLI::Range(0, 8));
    poolCmd->add_option("--grow", layoutGoal.growShare,
                        "share of changes that add an empty row or column, up to a bigger board of --sizes")
        ->check(CLI::Range(0.0, 1.0));
    poolCmd->add_option("--chain", layoutGoal.chainShare,
                        "share of fresh 7x7+ layouts whose rings are chained together")
        ->check(CLI::Range(0.0, 1.0));
    poolCmd->add_option("--max-missing", layoutGoal.maxMissing,
                        "cars a puzzle may leave out of its layout")
        ->check(CLI::Range(0, 64));
    poolCmd->add_option("--keep-from", layoutGoal.keepFrom, "least repositioning swipes kept")
        ->check(CLI::Range(0, 200));
    poolCmd->add_option("--layout-states", layoutGoal.maxStates, "states a layout may have")
        ->check(CLI::Range(size_t{1}, size_t{1} << 30));
    std::vector<int> poolSizes;
    poolCmd->add_option("--sizes", poolSizes, "boards as width height pairs (default 6x6 to 8x8)");
    std::vector<int> poolKinds;
    poolCmd->add_option("--kinds", poolKinds, "weights of car, van, bus and truck")->expected(4);
    std::vector<std::string> poolClosed;
    poolCmd->add_option("--closed", poolClosed,
                        "yards: the sides no car may leave by, joined by + (left+top), or open; "
                        "given several, thread t takes the (t mod n)th");
    std::string poolFrom;
    poolCmd->add_option("--from", poolFrom,
                        "start most runs from the deepest puzzles of this pool file (their sides "
                        "and boards as they are)");
    poolCmd->add_option("--car-weight", layoutGoal.carWeight,
                        "worth of one more car at equal depth (a fuller park)")
        ->check(CLI::Range(0.0, 10.0));

    auto* stats = app.add_subcommand("stats", "difficulty table per block of levels");
    int block = 50;
    stats->add_option("--block", block, "levels per row")->check(CLI::Range(1, 10000));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as an exception, and exit prints the text and returns 0
        // for it. Any other parse error becomes 2, whatever code the library gives it.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Keeps informational engine messages off the console, where a level file may be the output.
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    // Exit codes: 0 all good, 1 a problem in the data (or a file that cannot be written), 2 a
    // problem with the command line.
    if (*generate && shape.minCars > shape.maxCars) {
        // Range checks see one option at a time, so the pair is compared here. A single given
        // option is compared with the default of the other.
        std::cerr << "unpark-levels: --min-cars is above --max-cars\n";
        return 2;
    }
    try {
        // A subcommand tests as true when it was given on the command line.
        if (*validate) return Validate(content, quiet, maxStates);
        if (*solve) return Solve(content, level, path, maxStates);
        if (*stats) return Stats(content, maxStates, block);
        if (*poolCmd) {
            // An odd count leaves a width without a height.
            if (poolSizes.size() % 2 != 0) {
                std::cerr << "unpark-levels: --sizes takes width height pairs\n";
                return 2;
            }
            // Given sizes replace the default boards and do not add to them: 6 7 8 8 means 6x7 and
            // 8x8 alone.
            if (!poolSizes.empty()) layoutGoal.sizes.clear();
            for (size_t i = 0; i + 1 < poolSizes.size(); i += 2)
                layoutGoal.sizes.push_back({poolSizes[i], poolSizes[i + 1]});
            // Without --kinds the list is empty and the default weights remain. The order of the
            // values is the order of kindWeights.
            for (size_t i = 0; i < poolKinds.size() && i < layoutGoal.kindWeights.size(); ++i)
                layoutGoal.kindWeights[i] = poolKinds[i];
            if (layoutGoal.minCars > layoutGoal.maxCars ||
                layoutGoal.minStoppers > layoutGoal.maxStoppers) {
                std::cerr << "unpark-levels: a --min option is above its --max\n";
                return 2;
            }
            // All the names are turned into masks before the search starts, so a misspelt side is
            // reported at once.
            std::vector<uint8_t> closedMasks;
            for (const std::string& item : poolClosed) {
                const auto mask = ParseClosedSides(item);
                if (!mask) {
                    std::cerr << "unpark-levels: --closed " << item
                              << ": name sides left, right, top, bottom joined by + (not all "
                                 "four), or open\n";
                    return 2;
                }
                closedMasks.push_back(*mask);
            }
            return GrowPool(content, poolFile, static_cast<uint64_t>(poolSeed), poolThreads,
                            layoutGoal, closedMasks, poolFrom);
        }
        if (*search) {
            for (size_t i = 0; i < kinds.size() && i < goal.kindWeights.size(); ++i)
                goal.kindWeights[i] = kinds[i];
            // The global budget can lower the goal's own limit but not raise it.
            goal.maxStates = std::min<size_t>(maxStates, goal.maxStates);
            return Search(content, static_cast<uint64_t>(searchSeed), searchCount, goal,
                          searchOut);
        }
        if (*repair) return RepairWalks(content, static_cast<uint64_t>(repairSeed), repairStates);
        if (*generate) {
            if (wholeSet)
                return GenerateSet(content, static_cast<uint64_t>(seed), count, perFile,
                                   candidates, searchThreads, setPool, parks, partnersPool);
            shape.maxStates = maxStates;
            return Generate(content, static_cast<uint64_t>(seed), count, shape, out);
        }
    } catch (const std::exception& e) {
        // Data the readers did not expect (a level the checks let through, a file gone
        // mid-run): named, never an abort.
        std::cerr << "unpark-levels: " << e.what() << "\n";
        return 1;
    }
    // Every subcommand above returns by itself, so this covers only the case that none was
    // recognised.
    return 2;
}
