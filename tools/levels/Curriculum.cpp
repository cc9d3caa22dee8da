#include "tools/levels/Curriculum.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tools/levels/DepthGauge.h"
#include "tools/levels/LaneLayout.h"
#include "tools/levels/LevelSymmetry.h"
#include "tools/levels/ParkComposer.h"
#include "tools/levels/RetrogradeSolver.h"
#include "tools/levels/WalkPlanter.h"

namespace levels {
namespace {

double Clamp01(double v) {
    return std::min(1.0, std::max(0.0, v));
}

}  // namespace

ShapeOptions Curriculum::ShapeFor(int n) {
    ShapeOptions s;
    // Boards grow from 4x5 to 15x15 over the first 260 levels, then stay large.
    const double grow = Clamp01((n - 2) / 260.0);
    int side = static_cast<int>(std::lround(4.0 + 11.0 * std::sqrt(grow)));
    if (n > 262) side = 13 + (n * 7) % 3;  // 13..15, mostly mixed
    if (n > 400) side = 15 - (n % 5 == 0 ? 1 : 0);
    side = std::min(15, std::max(4, side));
    s.width = side;
    s.height = std::min(15, side + ((n % 3 == 1 && side < 15) ? 1 : 0));

    // Density of cars rises; every tenth level is a harder one, the next a breather.
    double density = 0.34 + 0.14 * Clamp01(n / 300.0);
    if (n % 10 == 0) density += 0.04;
    if (n % 10 == 1) density -= 0.04;
    const double cells = s.width * s.height;
    const double avgLength = n < 12 ? 2.3 : 2.5;
    int cars = static_cast<int>(std::lround(density * cells / avgLength));
    if (s.width == 15 && s.height == 15) cars = std::clamp(cars, 30, 40);
    cars = std::max(3, std::min(40, cars));
    s.maxCars = cars;
    s.minCars = std::max(3, cars - std::max(1, cars / 8));

    s.obstacles = n < 3 ? 0 : std::min(7, 1 + n / 45 + static_cast<int>(cells / 70));
    s.pedestrian = n >= 6 && (n % 3 == 0 || (n > 60 && n % 2 == 0));
    s.gates = (n >= 30 && n % 5 == 0) ? 1 : 0;
    if (n < 10) {
        s.kindWeights = {80, 20, 0, 0};
    } else if (n < 40) {
        s.kindWeights = {68, 26, 6, 0};
    } else {
        s.kindWeights = {60, 26, 8, side >= 8 ? 6 : 0};
    }
    // Locked corners (one extra swipe each) on every third level from 12 on, two on some of the
    // hard levels later.
    if (n >= 12 && side >= 6 && s.height >= 6 && n % 3 == 0) s.lockedCorners = 1;
    if (n >= 120 && n % 10 == 0 && side >= 10) s.lockedCorners = 2;
    s.freeBeforeCorners = 6 + std::min(4, n / 60);
    s.blockedShare = 0.03;
    s.turnedAngles = 0.1;
    // The budget keeps every shipped level quick to solve for the bot.
    s.maxStates = 30'000;
    if (n == 2) {
        s.width = 4;
        s.height = 5;
        s.minCars = 3;
        s.maxCars = 4;
    }
    return s;
}

double Curriculum::TargetDifficulty(int n) {
    double t = 0.5 + 3.5 * Clamp01(n / 300.0) + 1.5 * Clamp01((n - 300) / 200.0);
    if (n % 10 == 0) t *= 1.6;
    if (n % 10 == 1) t *= 0.5;
    return t;
}

Level Curriculum::FirstLevel(const LevelDatabase& db) {
    // 4 columns, 5 rows. Car 1 stands upright in column 1 between car 2 (above) and car 0
    // (below): car 2 drives out to the right, then car 1 upwards, then car 0 to the left.
    Level level;
    level.size = {4, 5};
    const MovableObject* car = db.GetMovableObject(0);
    level.movableObjects = {
        {car, {2, 4}, 90},  // row 4, columns 1-2, nose to the right
        {car, {1, 2}, 0},   // column 1, rows 2-3, nose up
        {car, {2, 1}, 90},  // row 1, columns 1-2, nose to the right
    };
    return level;
}

TutorialRecord Curriculum::FirstTutorial() {
    using D = TutorialInfo::SwipeDirection;
    return {0, {{2, D::Right}, {1, D::Top}, {0, D::Left}}};
}

LevelSet Curriculum::Build(const LevelDatabase& db, uint64_t seed, int count, int candidates,
                           const std::function<void(int, const GeneratedLevel&)>& progress) {
    LevelSet set;
    Generator gen(db, seed);
    std::set<std::string> seen;

    GeneratedLevel first;
    first.level = FirstLevel(db);
    if (auto m = gen.Grade(first.level, 100'000, &first.solution)) first.metrics = *m;
    seen.insert(LevelKey(first.level));
    set.levels.push_back(std::move(first));
    set.tutorials.push_back(FirstTutorial());
    if (progress) progress(1, set.levels.back());

    // n follows the progression; a shape that yields nothing is passed over, so n may run on
    // past count before the set is full.
    for (int n = 2; static_cast<int>(set.levels.size()) < count && n <= count * 2; ++n) {
        ShapeOptions shape = ShapeFor(n);
        std::vector<GeneratedLevel> pool;
        // Locked-corner boards are slow to fill: fewer candidates for them.
        const int want = shape.lockedCorners > 0 ? std::max(1, candidates / 2) : candidates;
        for (int k = 0; k < want * 4 && static_cast<int>(pool.size()) < want; ++k) {
            auto g = gen.Generate(shape, 30);
            if (!g) {
                // Too tight to fill: loosen the shape a little and go on.
                if (shape.lockedCorners > 0 && k % 2 == 1) {
                    --shape.lockedCorners;
                } else {
                    shape.minCars = std::max(3, shape.minCars - 1);
                }
                continue;
            }
            if (n == 2) {
                // The second tutorial shows a car that has to back out.
                bool backwards = false;
                for (const Move& m : g->solution) backwards |= m.direction < 0;
                if (g->metrics.cars > 4 || !backwards) continue;
            }
            if (seen.count(LevelKey(g->level))) continue;
            pool.push_back(std::move(*g));
        }
        if (pool.empty()) {
            if (n == 2) --n;  // the tutorial level must come second: try again
            continue;         // otherwise the set just gets one level shorter
        }
        const double target = TargetDifficulty(n);
        auto best = std::min_element(pool.begin(), pool.end(), [&](const auto& a, const auto& b) {
            return std::abs(a.metrics.Difficulty() - target) <
                   std::abs(b.metrics.Difficulty() - target);
        });
        seen.insert(LevelKey(best->level));
        set.levels.push_back(std::move(*best));
        if (n == 2) {
            const Board board = Board::FromLevel(set.levels.back().level);
            TutorialRecord t{1, {}};
            for (const Move& m : set.levels.back().solution) {
                t.steps.push_back(
                    {board.Cars()[static_cast<size_t>(m.car)].id, board.Swipe(m.car, m.direction)});
            }
            set.tutorials.push_back(std::move(t));
        }
        if (progress) progress(static_cast<int>(set.levels.size()), set.levels.back());
    }
    return set;
}

namespace {

// Where level n stands in its sawtooth: hard every 5-10 levels (the gap varies with n), the
// level after a hard one a breather.
bool IsHard(int n) {
    return n > 20 && (n % 7 == 0 || n % 9 == 0);
}
bool IsBreather(int n) {
    return n > 20 && IsHard(n - 1) && !IsHard(n);
}

}  // namespace

PuzzleGoal Curriculum::GoalFor(int n) {
    PuzzleGoal g;
    g.kindWeights = {78, 22, 0, 0};
    g.iterations = 1500;
    g.maxStates = 60'000;
    const double rise = Clamp01((n - 20) / 480.0);  // 0 at level 20, 1 at level 500
    if (n <= 20) {
        // Gentle: small boards, a shift now and then from level 12.
        g.width = n < 8 ? 5 : 6;
        g.height = n < 6 ? 5 : 6;
        g.minCars = 3 + n / 5;
        g.maxCars = 4 + n / 4;
        g.minStoppers = n < 4 ? 0 : 1;
        g.maxStoppers = n < 4 ? 1 : 3 + n / 8;
        g.rings = n >= 12 && n % 3 == 0 ? 1 : 0;
        g.minRepositioning = g.rings;
        g.maxRepositioning = g.rings;
        g.kindWeights = {85, 15, 0, 0};
    } else if (IsHard(n)) {
        // Hard: two rings (each needs a shift) and room around them for the search to deepen.
        const bool big = n > 100 && n % 2 == 0;
        g.width = big ? 8 : 7;
        g.height = big ? 8 : 7;
        g.rings = 2;
        g.minCars = 9;
        g.maxCars = big ? 14 : 12;
        g.minStoppers = 8;
        g.maxStoppers = big ? 13 : 11;
        g.minRepositioning = 3 + static_cast<int>(rise * 3);
        g.maxRepositioning = g.minRepositioning + 10;
        g.iterations = 3000;
    } else if (IsBreather(n)) {
        g.width = 6;
        g.height = 6;
        g.rings = n > 60 ? 1 : 0;
        g.minCars = 5;
        g.maxCars = 8;
        g.minStoppers = 2;
        g.maxStoppers = 6;
        g.minRepositioning = g.rings;
        g.maxRepositioning = g.rings + 1;
    } else {
        // The slope: one ring on 6x6-6x7 boards, two on 7x7 more and more often; the search is
        // asked for one shift beyond the rings and takes the best it finds.
        const bool two = n > 60 && (n % 3 != 0 || n > 300);
        g.width = two ? 7 : 6;
        g.height = two ? 7 : (n % 2 == 0 ? 7 : 6);
        g.rings = two ? 2 : 1;
        g.minCars = g.rings * 4 + 1;
        g.maxCars = g.rings * 4 + (two ? 4 : 4);
        g.minStoppers = g.rings * 4;
        g.maxStoppers = g.rings * 4 + 3;
        g.minRepositioning = g.rings + 1;
        g.maxRepositioning = g.rings + 4;
    }
    if (n > 20) {
        // The depth ladder the pool is dealt along: a slope rising from 2 to 7 repositioning
        // swipes, hard levels from 5 to 16, breathers of 1-2.
        int lo = 2 + static_cast<int>(std::lround(5.0 * rise));
        int hi = lo + 1;
        if (IsHard(n)) {
            lo = 5 + static_cast<int>(std::lround(11.0 * rise));
            hi = lo + 4;
        } else if (IsBreather(n)) {
            lo = 1 + static_cast<int>(std::lround(rise));
            hi = lo + 1;
        }
        g.minRepositioning = lo;
        g.maxRepositioning = hi;
    }
    g.wantTrap = n > 100 && n % 2 == 1;
    g.pedestrian = n >= 6 && n % 4 == 2;
    return g;
}

LevelSet Curriculum::BuildSearched(const LevelDatabase& db, uint64_t seed, int count, int threads,
                                   const std::function<void(int, const GeneratedLevel&)>& progress) {
    // The tutorials' levels as before.
    LevelSet set = Build(db, seed, std::min(count, 2), 4);
    const int first = static_cast<int>(set.levels.size()) + 1;
    std::vector<std::optional<FoundPuzzle>> found(static_cast<size_t>(std::max(0, count - first + 1)));
    std::atomic<int> next{first};
    std::mutex report;
    auto work = [&] {
        for (int n = next++; n <= count; n = next++) {
            // Each level has a seed of its own: the set does not depend on the threads.
            std::optional<FoundPuzzle> f;
            for (int attempt = 0; attempt < 6 && !f; ++attempt) {
                PuzzleGoal goal = GoalFor(n);
                if (attempt >= 3) goal.pedestrian = false;  // no fair walk turned up
                PuzzleSearch search(db, seed * 1'000'003u + static_cast<uint64_t>(n) * 7919u +
                                            static_cast<uint64_t>(attempt));
                f = search.Find(goal);
                if (f && !f->depth.decided) f.reset();
            }
            found[static_cast<size_t>(n - first)] = std::move(f);
            if (progress && found[static_cast<size_t>(n - first)]) {
                GeneratedLevel g;
                g.level = found[static_cast<size_t>(n - first)]->level;
                g.metrics.cars = found[static_cast<size_t>(n - first)]->depth.cars;
                g.metrics.fewestSwipes = found[static_cast<size_t>(n - first)]->depth.fewest;
                std::lock_guard lock(report);
                progress(n, g);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    std::set<std::string> seen;
    for (const auto& g : set.levels) seen.insert(SymmetricLevelKey(g.level));
    for (size_t i = 0; i < found.size(); ++i) {
        const int n = first + static_cast<int>(i);
        std::optional<FoundPuzzle>& f = found[i];
        // A twin of an earlier level is searched again, on this thread, with other seeds.
        for (uint64_t again = 1; again < 40 && (!f || seen.count(SymmetricLevelKey(f->level))); ++again) {
            PuzzleGoal goal = GoalFor(n);
            goal.pedestrian = goal.pedestrian && again < 10;
            f = PuzzleSearch(db, seed * 1'000'003u + static_cast<uint64_t>(n) * 7919u + 100 + again)
                    .Find(goal);
            if (f && !f->depth.decided) f.reset();
        }
        if (!f) continue;  // the set gets one level shorter
        seen.insert(SymmetricLevelKey(f->level));
        GeneratedLevel g;
        g.level = f->level;
        g.metrics.cars = f->depth.cars;
        g.metrics.fewestSwipes = f->depth.fewest;
        g.metrics.extraSwipes = f->depth.repositioning;
        g.solution = f->depth.line;
        set.levels.push_back(std::move(g));
    }
    return set;
}

LevelSet Curriculum::BuildFromPool(const LevelDatabase& db, uint64_t seed, int count, int threads,
                                   const PuzzlePool& pool,
                                   const std::function<void(int, const GeneratedLevel&)>& progress) {
    LevelSet set = BuildSearched(db, seed, std::min(count, FIRST_DEALT - 1), threads, progress);
    DealFromPool(db, seed, count, pool, set, progress);
    return set;
}

void Curriculum::DealFromPool(const LevelDatabase& db, uint64_t seed, int count,
                              const PuzzlePool& pool, LevelSet& set,
                              const std::function<void(int, const GeneratedLevel&)>& progress) {
    std::set<std::string> seen;
    for (const auto& g : set.levels) seen.insert(SymmetricLevelKey(g.level));
    const auto& entries = pool.Entries();
    std::vector<bool> used(entries.size(), false);
    std::map<uint64_t, int> familyUses;
    Solver solver;
    // Usable: not a twin of a level already dealt, its search run used less than twice, and
    // the forward solver agrees with the figure the pool was built from.
    // An entry may be dealt in another of its layout's deepest states (one with an early
    // trap, see below); the level it is dealt as.
    std::map<size_t, Level> restarted;
    auto levelOf = [&](size_t i) -> const Level& {
        auto it = restarted.find(i);
        return it != restarted.end() ? it->second : entries[i].level;
    };
    auto take = [&](size_t i) {
        used[i] = true;
        const PoolEntry& e = entries[i];
        const Level& level = levelOf(i);
        if (familyUses[e.family] >= 2 || seen.count(SymmetricLevelKey(level))) return false;
        const SolveResult r = solver.Solve(Board::FromLevel(level));
        if (r.status != SolveStatus::Solved || r.fewestSwipes != e.fewest) return false;
        ++familyUses[e.family];
        seen.insert(SymmetricLevelKey(level));
        return true;
    };
    const int first = static_cast<int>(set.levels.size()) + 1;
    std::vector<int> climbing, breathers;
    for (int n = first; n <= count; ++n) (IsBreather(n) ? breathers : climbing).push_back(n);
    std::vector<int> pick(static_cast<size_t>(std::max(0, count - first + 1)), -1);

    // The climbing levels (the slope and the hard ones) get the deepest entries the pool has,
    // trap-bearing ones first, matched by rank: the deeper the band a level asks for, the
    // deeper its puzzle, so the ladder rises as far as the pool allows.
    // Whether the forward line offers a trap among its first three positions (the deepest
    // state of a layout can only offer a dead end at the start itself), measured once.
    // When the entry's own state has none, up to 16 other states of its layout with the same
    // fewest are tried (the retrograde table gives them all).
    DepthGauge gauge;
    RetrogradeSolver retro(2'000'000);
    std::map<size_t, bool> early;
    auto hasEarlyTrap = [&](const Level& level) {
        DepthOptions d;
        d.positions = 3;
        const Depth depth = gauge.Measure(Board::FromLevel(level), d);
        return depth.decided && depth.TrapInFirstThree();
    };
    auto trapEarly = [&](size_t i) {
        auto it = early.find(i);
        if (it != early.end()) return it->second;
        bool trap = hasEarlyTrap(entries[i].level);
        const auto layout = trap ? std::nullopt : LaneLayout::FromLevel(entries[i].level);
        // States at the entry's own depth: an entry one swipe short of its layout's deepest
        // (kept for a trap along its line) has its fellows there too.
        std::vector<BoardState> deepest;
        if (layout && retro.Run(layout->first) &&
            !(deepest = retro.FullStatesAt(entries[i].fewest, 64)).empty()) {
            for (size_t k = 0; k < deepest.size() && k < 16 && !trap; ++k) {
                if (deepest[k] == layout->second) continue;
                Level other = layout->first.ToLevel(db, deepest[k]);
                if (hasEarlyTrap(other)) {
                    restarted[i] = std::move(other);
                    trap = true;
                }
            }
        }
        return early[i] = trap;
    };
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries[a].repositioning > entries[b].repositioning;
    });
    // Within one depth the ones with an early trap first: enough of the depth is looked at to
    // fill the climbing levels.
    for (size_t from = 0; from < order.size();) {
        size_t to = from;
        while (to < order.size() &&
               entries[order[to]].repositioning == entries[order[from]].repositioning)
            ++to;
        if (from < climbing.size() * 2) {
            std::stable_partition(order.begin() + static_cast<std::ptrdiff_t>(from),
                                  order.begin() + static_cast<std::ptrdiff_t>(to),
                                  [&](size_t i) { return trapEarly(i); });
        }
        from = to;
    }
    std::vector<size_t> deep;
    for (size_t k = 0; k < order.size() && deep.size() < climbing.size(); ++k) {
        if (take(order[k])) deep.push_back(order[k]);
    }
    std::stable_sort(deep.begin(), deep.end(), [&](size_t a, size_t b) {
        return entries[a].repositioning < entries[b].repositioning;
    });
    std::vector<int> byBand = climbing;
    std::stable_sort(byBand.begin(), byBand.end(), [](int a, int b) {
        return GoalFor(a).minRepositioning < GoalFor(b).minRepositioning;
    });
    for (size_t k = 0; k < deep.size(); ++k)
        pick[static_cast<size_t>(byBand[k] - first)] = static_cast<int>(deep[k]);

    // Breathers: the entry nearest the band's low end, from above first, then from below;
    // among equals the trap-bearing ones.
    for (int n : breathers) {
        const PuzzleGoal goal = GoalFor(n);
        for (;;) {
            int best = -1;
            double bestScore = 1e18;
            for (size_t i = 0; i < entries.size(); ++i) {
                if (used[i]) continue;
                const int r = entries[i].repositioning;
                double score = r >= goal.minRepositioning
                                   ? (r <= goal.maxRepositioning ? r - goal.minRepositioning
                                                                 : 20.0 + r - goal.maxRepositioning)
                                   : 40.0 + goal.minRepositioning - r;
                // Only the few nearest are worth measuring for an early trap.
                if (score < bestScore) score += trapEarly(i) ? 0.0 : 0.6;
                if (score < bestScore) {
                    bestScore = score;
                    best = static_cast<int>(i);
                }
            }
            if (best < 0) break;
            if (take(static_cast<size_t>(best))) {
                pick[static_cast<size_t>(n - first)] = best;
                break;
            }
        }
    }

    WalkPlanter planter;
    Rng rng(seed * 7'777 + 1);
    bool owedWalk = false;
    for (int n = first; n <= count; ++n) {
        const int i = pick[static_cast<size_t>(n - first)];
        if (i < 0) break;  // the pool ran dry: the set ends here
        const PoolEntry& e = entries[static_cast<size_t>(i)];
        GeneratedLevel g;
        g.level = levelOf(static_cast<size_t>(i));
        // Spawn order (the car ids) must not give the order of the line away.
        auto& cars = g.level.movableObjects;
        for (size_t k = cars.size(); k > 1; --k)
            std::swap(cars[k - 1], cars[rng.Below(static_cast<uint32_t>(k))]);
        // A pedestrian that found no fair walk on its level is owed to the next one.
        if (GoalFor(n).pedestrian || owedWalk) {
            // A walk that takes the early trap away is tried again a few times.
            const bool trap = hasEarlyTrap(g.level);
            std::optional<Level> walked;
            for (int k = 0; k < 6; ++k) {
                auto w = planter.Plant(db, g.level, e.fewest, rng, 200);
                if (!w) break;
                const bool keeps = !trap || hasEarlyTrap(*w);
                if (!walked || keeps) walked = std::move(w);
                if (keeps) break;
            }
            owedWalk = !walked;
            if (walked) g.level = *walked;
        }
        g.metrics.cars = e.cars;
        g.metrics.fewestSwipes = e.fewest;
        g.metrics.extraSwipes = e.repositioning;
        g.solution = solver.Solve(Board::FromLevel(g.level)).moves;
        set.levels.push_back(std::move(g));
        if (progress) progress(n, set.levels.back());
    }
}

bool Curriculum::IsParkLevel(int n) {
    return n > FIRST_PARK && (IsHard(n) || (n > 100 && n % 10 == 5));
}

std::optional<Level> Curriculum::OrderWithEarlyTrap(const Level& level, Rng& rng, int tries) {
    DepthGauge gauge;
    DepthOptions early;
    early.positions = 3;
    Level ordered = level;
    auto& cars = ordered.movableObjects;
    for (int t = 0; t < tries; ++t) {
        if (t > 0) {
            for (size_t i = cars.size(); i > 1; --i)
                std::swap(cars[i - 1], cars[rng.Below(static_cast<uint32_t>(i))]);
        }
        const Depth d = gauge.Measure(Board::FromLevel(ordered), early);
        if (d.decided && d.TrapInFirstThree()) return ordered;
    }
    return std::nullopt;
}

int Curriculum::ComposeParks(const LevelDatabase& db, uint64_t seed, const PuzzlePool& pool,
                             LevelSet& set) {
    auto withoutWalk = [](Level level) {
        level.wayPoints.clear();
        std::erase_if(level.obstacles,
                      [](const ObstacleData& o) { return o.obstacle->catalogueIndex == 9; });
        return level;
    };
    std::set<std::string> used;
    for (const GeneratedLevel& g : set.levels) used.insert(SymmetricLevelKey(withoutWalk(g.level)));
    const auto& entries = pool.Entries();
    std::vector<bool> taken(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i)
        taken[i] = used.count(SymmetricLevelKey(entries[i].level)) > 0;

    const ParkComposer composer(db);
    Rng rng(seed * 31'337 + 5);
    Rng orders(seed * 8'191 + 3);
    DepthGauge gauge;
    DepthOptions early;
    early.positions = 3;
    // Each partner turned as it will be set, with the car order whose forward line shows a trap
    // among its first three positions (nullopt: none of 12 orders does); measured once.
    std::map<size_t, std::optional<Yard>> trapYards;
    auto trapYard = [&](size_t i) -> const std::optional<Yard>& {
        auto it = trapYards.find(i);
        if (it != trapYards.end()) return it->second;
        Yard y = Yard::FromPool(entries[i]);
        y.level = ParkComposer::Turned(y.level, static_cast<int>(rng.Below(4)), rng.Below(2) == 1);
        std::optional<Yard> out;
        if (auto ordered = OrderWithEarlyTrap(y.level, orders, 12)) {
            y.level = std::move(*ordered);
            y.trapAt = 0;
            out = std::move(y);
        }
        return trapYards[i] = std::move(out);
    };
    // A park for level n: its dealt puzzle and an unused partner near `want` repositioning
    // swipes with at least `least` in all. A partner whose own forward line has an early trap is
    // preferred while it is at most one swipe off the depth wanted (with mustTrap: only such
    // one); it leads, its cars first, since the solver's line takes the yards in the order of
    // their first car, and the park is measured to confirm the trap.
    struct Made {
        ComposedPark park;
        bool trap = false;
    };
    auto makePark = [&](int n, int want, int least, bool mustTrap) -> std::optional<Made> {
        const GeneratedLevel& g = set.levels[static_cast<size_t>(n - 1)];
        const Yard lead{withoutWalk(g.level), g.metrics.cars, g.metrics.fewestSwipes, -1};
        auto distance = [&](const PoolEntry& e) {
            return std::abs(e.repositioning - want) * 2 + (e.repositioning < want ? 1 : 0);
        };
        std::vector<size_t> near;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (taken[i] || lead.Repositioning() + entries[i].repositioning < least) continue;
            near.push_back(i);
        }
        std::stable_sort(near.begin(), near.end(), [&](size_t a, size_t b) {
            return distance(entries[a]) < distance(entries[b]);
        });
        if (near.empty()) return std::nullopt;
        const int nearest = distance(entries[near.front()]);
        const size_t measureAtMost = mustTrap ? 400 : 60;
        for (size_t k = 0; k < near.size() && k < measureAtMost; ++k) {
            // Past the pools' deepest partners depth comes first: no swipe is given up for a trap.
            if (distance(entries[near[k]]) > nearest + (want > 6 ? 0 : 2)) break;
            const std::optional<Yard>& partner = trapYard(near[k]);
            if (!partner) continue;
            auto park = composer.Diagonal({*partner, lead}, {{}, {}});
            if (!park || !gauge.Measure(Board::FromLevel(park->level), early).TrapInFirstThree())
                continue;
            taken[near[k]] = true;
            return Made{std::move(*park), true};
        }
        if (mustTrap) return std::nullopt;
        for (size_t k = 0; k < near.size() && k < 40; ++k) {
            const Yard partner = Yard::FromPool(entries[near[k]]);
            const int turns = static_cast<int>(rng.Below(4));
            const bool mirror = rng.Below(2) == 1;
            auto park = composer.Diagonal({lead, partner}, {{}, {{}, turns, mirror}});
            if (!park) continue;
            taken[near[k]] = true;
            return Made{std::move(*park), false};
        }
        return std::nullopt;
    };

    // The hard levels before the parks stay single boards, but a step above the slope around
    // them: an unused yard of four repositioning swipes with an early trap on its forward line.
    Solver single;
    for (int n = FIRST_DEALT; n <= std::min(FIRST_PARK, static_cast<int>(set.levels.size())); ++n) {
        GeneratedLevel& g = set.levels[static_cast<size_t>(n - 1)];
        if (!IsHard(n) || !g.level.wayPoints.empty() || g.metrics.fewestSwipes - g.metrics.cars >= 4)
            continue;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (taken[i] || entries[i].repositioning != 4) continue;
            const std::optional<Yard>& y = trapYard(i);
            if (!y) continue;
            const SolveResult r = single.Solve(Board::FromLevel(y->level));
            if (r.status != SolveStatus::Solved || r.fewestSwipes != y->fewest) continue;
            taken[i] = true;
            g.level = y->level;
            g.metrics.cars = y->cars;
            g.metrics.fewestSwipes = y->fewest;
            g.metrics.extraSwipes = y->Repositioning();
            g.solution = r.moves;
            break;
        }
    }

    // A park of two unused partner yards, for a level whose own puzzle with its best partner
    // falls short of `goal`: two different puzzles deeper together than `withLead` and nearest
    // the goal, from two search runs where that does as well, the one with an early trap leading.
    auto deepestUnused = [&] {
        int deepest = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (!taken[i]) deepest = std::max(deepest, entries[i].repositioning);
        return deepest;
    };
    auto makePairPark = [&](int goal, int withLead) -> std::optional<Made> {
        const int deepest = deepestUnused();
        std::vector<size_t> deep;  // the entries that beat withLead beside the deepest one
        for (size_t i = 0; i < entries.size(); ++i)
            if (!taken[i] && entries[i].repositioning + deepest > withLead)
                deep.push_back(i);
        std::stable_sort(deep.begin(), deep.end(), [&](size_t a, size_t b) {
            return entries[a].repositioning > entries[b].repositioning;
        });
        if (deep.size() > 40) deep.resize(40);
        struct Pair {
            size_t a, b;
            int score;
        };
        std::vector<std::string> keys;
        for (size_t i : deep) keys.push_back(SymmetricLevelKey(entries[i].level));
        std::vector<Pair> pairs;
        for (size_t a = 0; a < deep.size(); ++a) {
            for (size_t b = a + 1; b < deep.size(); ++b) {
                const PoolEntry& ea = entries[deep[a]];
                const PoolEntry& eb = entries[deep[b]];
                const int depth = ea.repositioning + eb.repositioning;
                if (depth <= withLead || keys[a] == keys[b]) continue;
                pairs.push_back({deep[a], deep[b],
                                 std::abs(depth - goal) * 2 + (ea.family == eb.family ? 1 : 0)});
            }
        }
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const Pair& x, const Pair& y) { return x.score < y.score; });
        for (const Pair& p : pairs) {
            const std::optional<Yard>& trapped = trapYard(p.a);
            const Yard first = trapped ? *trapped : Yard::FromPool(entries[p.a]);
            const YardPlace turn{{}, static_cast<int>(rng.Below(4)), rng.Below(2) == 1};
            // The deepest pairs may take the board model's last line (two 8x8 yards).
            auto park = composer.Diagonal({first, Yard::FromPool(entries[p.b])}, {{}, turn},
                                          nullptr, Board::MAX_SIZE);
            if (!park) continue;
            taken[p.a] = taken[p.b] = true;
            return Made{std::move(*park), trapped.has_value()};
        }
        return std::nullopt;
    };

    // Hard parks: five repositioning swipes in all at the first, `top` by the last, laid out in
    // rising depth; the hard levels before them stay single boards so the ladder starts gently.
    std::vector<int> hard, made;
    for (int n = FIRST_DEALT; n <= static_cast<int>(set.levels.size()); ++n)
        if (IsParkLevel(n)) hard.push_back(n);
    struct Placed {
        int n = 0;
        ComposedPark park;
        bool keepOrder = false;
    };
    std::vector<Placed> parks;
    // The ladder tops out at thirteen, or at the two deepest different partners when the pools
    // hold deeper ones.
    int top = 13;
    if (!entries.empty()) {
        size_t first = 0;
        for (size_t i = 1; i < entries.size(); ++i)
            if (entries[i].repositioning > entries[first].repositioning) first = i;
        const std::string firstKey = SymmetricLevelKey(entries[first].level);
        int second = -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].repositioning > second && SymmetricLevelKey(entries[i].level) != firstKey)
                second = entries[i].repositioning;
        if (second >= 0) top = std::max(top, entries[first].repositioning + second);
    }
    // The deepest first, so that the last parks get the pools' deepest partners.
    for (size_t k = hard.size(); k-- > 0;) {
        const GeneratedLevel& g = set.levels[static_cast<size_t>(hard[k] - 1)];
        const double along = hard.size() > 1 ? static_cast<double>(k) / (hard.size() - 1) : 0.0;
        const int goal = 5 + static_cast<int>(std::lround((top - 5) * along));
        const int own = g.metrics.fewestSwipes - g.metrics.cars;
        const int want = std::max(1, goal - own);
        // Past thirteen, where no dealt puzzle reaches with any partner, a level gives way to a
        // pair of partners that does. Below it the level's own puzzle always leads (the dealt
        // puzzles are the set's variety).
        const int deepestPartner = deepestUnused();
        if (goal > 13 && own + deepestPartner < goal) {
            if (auto p = makePairPark(goal, own + deepestPartner)) {
                made.push_back(hard[k]);
                parks.push_back({hard[k], std::move(p->park), p->trap});
                continue;
            }
        }
        if (auto p = makePark(hard[k], want, 5, false)) {
            made.push_back(hard[k]);
            parks.push_back({hard[k], std::move(p->park), p->trap});
        }
    }
    std::sort(made.begin(), made.end());
    std::stable_sort(parks.begin(), parks.end(), [](const Placed& a, const Placed& b) {
        return a.park.repositioning < b.park.repositioning;
    });
    for (size_t k = 0; k < parks.size(); ++k) parks[k].n = made[k];
    // Trap pairs on the slope levels past 100 where one is found: the level's puzzle behind a
    // yard whose first swipes hold a trap, one swipe aside at first, up to three by the end.
    for (int n = 101; n <= static_cast<int>(set.levels.size()); ++n) {
        if (IsParkLevel(n) || IsHard(n) || IsBreather(n)) continue;
        const int want = 1 + static_cast<int>(std::lround(2.0 * Clamp01((n - 100) / 400.0)));
        if (auto p = makePark(n, want, 0, true)) parks.push_back({n, std::move(p->park), true});
    }

    WalkPlanter planter;
    Solver solver;
    int count = 0;
    for (size_t k = 0; k < parks.size(); ++k) {
        const int n = parks[k].n;
        const ComposedPark& park = parks[k].park;
        GeneratedLevel& g = set.levels[static_cast<size_t>(n - 1)];
        const bool walked = !g.level.wayPoints.empty();
        Level level = park.level;
        // Spawn order must not give the line away, but the leading yard keeps car 0; a park whose
        // early trap was found in its car order keeps that order.
        auto& cars = level.movableObjects;
        const auto first = cars.front();
        for (size_t i = parks[k].keepOrder ? 0 : cars.size(); i > 1; --i)
            std::swap(cars[i - 1], cars[rng.Below(static_cast<uint32_t>(i))]);
        std::swap(*std::find_if(cars.begin(), cars.end(),
                                [&](const MovableObjectData& c) {
                                    return c.position == first.position && c.angle == first.angle;
                                }),
                  cars.front());
        if (walked) {
            if (auto w = planter.Plant(db, level, park.fewest, rng, 200)) level = std::move(*w);
        }
        const SolveResult r = solver.Solve(Board::FromLevel(level));
        // The composer checked the park; a walk that changed its figures is a planter fault.
        if (!UNPARK_ASSERT(r.status == SolveStatus::Solved && r.fewestSwipes == park.fewest,
                           "park of level changed its fewest"))
            continue;
        g.level = std::move(level);
        g.metrics.cars = park.cars;
        g.metrics.fewestSwipes = park.fewest;
        g.metrics.extraSwipes = park.repositioning;
        g.solution = r.moves;
        ++count;
    }
    return count;
}

int Curriculum::SeekEarlyTraps(const LevelSet& set, uint64_t seed, int from, int tries,
                               LevelSet& out) {
    out = set;
    DepthGauge gauge;
    Solver solver;
    DepthOptions early;
    early.positions = 3;
    Rng rng(seed * 4'243 + 11);
    int changed = 0;
    for (size_t k = static_cast<size_t>(std::max(1, from) - 1); k < out.levels.size(); ++k) {
        GeneratedLevel& g = out.levels[k];
        if (!g.level.wayPoints.empty()) continue;  // the walk's fairness is judged on this line
        if (gauge.Measure(Board::FromLevel(g.level), early).TrapInFirstThree()) continue;
        Level level = g.level;
        for (int t = 0; t < tries; ++t) {
            auto& cars = level.movableObjects;
            for (size_t i = cars.size(); i > 1; --i)
                std::swap(cars[i - 1], cars[rng.Below(static_cast<uint32_t>(i))]);
            const Board board = Board::FromLevel(level);
            if (!gauge.Measure(board, early).TrapInFirstThree()) continue;
            const SolveResult r = solver.Solve(board);
            if (r.status != SolveStatus::Solved || r.fewestSwipes != g.metrics.fewestSwipes) break;
            g.level = level;
            g.solution = r.moves;
            ++changed;
            break;
        }
    }
    return changed;
}

}  // namespace levels
