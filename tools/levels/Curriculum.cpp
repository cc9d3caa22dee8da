#include "tools/levels/Curriculum.h"

#include <algorithm>
#include <cmath>
#include <set>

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

}  // namespace levels
