// Curriculum: the progression of the shipped level set (board size, cars, obstacles,
// pedestrians and gates rising with the level number) and the set's hand-made first level.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/model/LevelDatabase.h"
#include "tools/levels/Generator.h"
#include "tools/levels/LevelWriter.h"
#include "tools/levels/PuzzlePool.h"
#include "tools/levels/PuzzleSearch.h"
#include "tools/levels/Rng.h"

namespace levels {

struct LevelSet {
    std::vector<GeneratedLevel> levels;
    std::vector<TutorialRecord> tutorials;
};

class Curriculum {
public:
    // Shape of level number n (1-based) of the shipped set.
    static ShapeOptions ShapeFor(int n);
    // How hard level n should be, on the scale of LevelMetrics::Difficulty.
    static double TargetDifficulty(int n);
    // The first level: three cars, car 2 leaves first (it carries the arrow), then 1, then 0.
    static Level FirstLevel(const LevelDatabase& db);
    static TutorialRecord FirstTutorial();

    // count levels from seed (fewer only if the progression runs dry): level 1 by hand, the rest
    // generated (candidates per level, the one nearest the target difficulty kept), no two alike;
    // tutorials for levels 1 and 2.
    static LevelSet Build(const LevelDatabase& db, uint64_t seed, int count, int candidates,
                          const std::function<void(int, const GeneratedLevel&)>& progress = {});

    // The puzzle ladder for level n from 3 on: board, cars, stoppers, rings and the band of
    // repositioning swipes. Gentle up to 20; then a sawtooth (a hard level every 5-10, a
    // breather after it) that rises to the end; boards stay small, depth comes from the search.
    static PuzzleGoal GoalFor(int n);
    // The set made by search: levels 1 and 2 (the tutorials) as Build makes them, the rest by
    // PuzzleSearch towards GoalFor, on `threads` threads; the same set for the same seed.
    static LevelSet BuildSearched(const LevelDatabase& db, uint64_t seed, int count, int threads,
                                  const std::function<void(int, const GeneratedLevel&)>& progress = {});

    // The first level dealt from the pool; the ones before it are made by BuildSearched.
    static constexpr int FIRST_DEALT = 21;
    // Hard levels up to this one stay single boards; parks come after.
    static constexpr int FIRST_PARK = 40;
    // The set with levels from FIRST_DEALT on dealt from the pool along GoalFor's bands of
    // repositioning swipes: the slope and hard levels get the pool's deepest entries matched by
    // the rank of their band, breathers the entry nearest their band (trap-bearing ones first;
    // each search run used at most twice); every entry is checked by the forward solver (one it
    // does not agree with is passed over); walks planted where GoalFor asks for a pedestrian.
    // The same set for the same seed and pool.
    static LevelSet BuildFromPool(const LevelDatabase& db, uint64_t seed, int count, int threads,
                                  const PuzzlePool& pool,
                                  const std::function<void(int, const GeneratedLevel&)>& progress = {});
    // The dealing alone: levels set.levels.size() + 1 to count appended to set (fewer when the
    // pool runs dry).
    // The hard levels after FIRST_PARK, and every tenth level from 105 on, made parks of two
    // yards (ParkComposer): the level's dealt puzzle and a partner from the pool that no level
    // uses, 5 repositioning swipes in all at the first, aiming at 13 by the last, one whose
    // forward line shows a trap among its first three positions first (it leads, in the car
    // order that shows it). The parks are laid out in rising depth over those levels; slope
    // levels past 100 get a small trap-bearing yard before them where one is found; the hard
    // levels up to FIRST_PARK become single yards of 4. Walks planted again where the level had
    // one. Returns how many levels became parks.
    static int ComposeParks(const LevelDatabase& db, uint64_t seed, const PuzzlePool& pool,
                            LevelSet& set);
    // Levels from `from` on without a trap among the first three positions of the forward
    // solver's line, and without a walk, get their cars in up to `tries` other spawn orders
    // (the line follows the car order) until one shows a trap there. Returns how many changed.
    static int SeekEarlyTraps(const LevelSet& set, uint64_t seed, int from, int tries,
                              LevelSet& out);
    // The level with its cars in the first of up to `tries` spawn orders (its own first, then
    // shuffles from rng) whose forward line, the one the solver and the stats give, offers a trap
    // among its first three positions; nullopt when none of them does. The solver's line
    // follows the car order, so a trap the order hides may show in another.
    static std::optional<Level> OrderWithEarlyTrap(const Level& level, Rng& rng, int tries);
    // Whether level n is one ComposeParks makes a park.
    static bool IsParkLevel(int n);
    static void DealFromPool(const LevelDatabase& db, uint64_t seed, int count,
                             const PuzzlePool& pool, LevelSet& set,
                             const std::function<void(int, const GeneratedLevel&)>& progress = {});
};

}  // namespace levels
