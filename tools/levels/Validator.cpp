/*
 * Checks level data and returns the problems as readable texts, an empty list meaning that none
 * were found. CheckLevel first collects layout errors, runs the solver only when there are none,
 * and hands the shortest solution to CheckWalkWindows, which replays it against the pedestrian's
 * walk. CheckTutorials replays its steps on the same Board model, while CheckCatalogues and
 * CheckDuplicates compare entries across the database.
 */
#include "tools/levels/Validator.h"

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <set>

#include "game/model/GridPlacement.h"
#include "tools/levels/Generator.h"
#include "tools/levels/LevelSymmetry.h"
#include "tools/levels/WalkWindow.h"

namespace levels {

// Built from the size alone, so two kinds of equal size collide whatever their names, while 2x3
// and 3x2 stay distinct. CheckCatalogues relies on this to report kinds that would share a pool.
std::string Validator::PoolName(const MovableObject& kind) {
    return fmt::format("Movable_{}x{}", kind.size.x, kind.size.y);
}

std::string Validator::PoolName(const Obstacle& kind) {
    return fmt::format("Obstacle_{}", kind.catalogueIndex);
}

std::vector<std::string> Validator::CheckCatalogues(const LevelDatabase& db) const {
    std::vector<std::string> errors;
    std::set<std::string> pools;
    for (const auto& k : db.movableObjects) {
        if (k.name.empty())
            errors.push_back(fmt::format("movableObjects[{}]: no name", k.catalogueIndex));
        if (!pools.insert(PoolName(k)).second) {
            errors.push_back(
                fmt::format("movableObjects[{}]: pool name {} is taken by another kind",
                            k.catalogueIndex, PoolName(k)));
        }
    }
    if (db.ObstaclesCount() != LevelDatabase::OBSTACLE_KINDS) {
        errors.push_back(fmt::format("obstacles: {} kinds, needs {}", db.ObstaclesCount(),
                                     LevelDatabase::OBSTACLE_KINDS));
    }
    for (const auto& k : db.obstacles) {
        if (k.name.empty())
            errors.push_back(fmt::format("obstacles[{}]: no name", k.catalogueIndex));
    }
    // A catalogue without this entry skips the test here; the count check above is what reports a
    // short catalogue.
    if (const Obstacle* marker = db.GetObstacle(LevelDatabase::PEDESTRIAN_MARKER)) {
        if (marker->size != glm::ivec2(1, 1) || marker->isMoving) {
            errors.push_back("obstacles[9]: the pedestrian marker must be a standing 1x1 kind");
        }
    }
    return errors;
}

// Errors are gathered rather than stopping at the first, so one run shows as much as possible. The
// exception is a missing level, which returns at once because everything below dereferences it.
// With solve false, or after any layout error, the solver fields keep their defaults.
LevelCheck Validator::CheckLevel(const LevelDatabase& db, int index, bool solve) {
    LevelCheck c;
    c.index = index;
    const Level* level = db.GetLevel(index);
    if (level == nullptr) {
        c.errors.push_back(fmt::format("level index {}: no such level", index));
        return c;
    }
    const int W = level->size.x, H = level->size.y;
    c.size = level->size;
    c.cars = static_cast<int>(level->movableObjects.size());
    auto err = [&](std::string text) {
        c.errors.push_back(fmt::format("level index {}: {}", index, std::move(text)));
    };
    if (W > Board::MAX_SIZE || H > Board::MAX_SIZE) {
        err(fmt::format("size [{}, {}] is above the solver's {}x{}", W, H, Board::MAX_SIZE,
                        Board::MAX_SIZE));
    }
    if (c.cars == 0) err("has no car: it could never be won by driving");

    // Footprints: inside the grid, no two pieces on one cell (markers count as pieces).
    std::map<std::pair<int, int>, std::string> owner;
    // Records which piece covers each cell. CellRect is half open, hence the minus one in the
    // message: x0 = 2, x1 = 4 covers columns 2..3. A piece that sticks out is reported once and
    // claims no cells, so it causes no overlap errors. On a shared cell emplace keeps the first
    // owner, and each shared cell gives its own error.
    auto claim = [&](const CellRect& r, const std::string& what) {
        if (!r.Inside(W, H)) {
            err(fmt::format("{} covers columns {}..{}, rows {}..{}: outside the {}x{} grid", what,
                            r.x0, r.x1 - 1, r.y0, r.y1 - 1, W, H));
            return;
        }
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                auto [it, fresh] = owner.emplace(std::make_pair(x, y), what);
                if (!fresh)
                    err(fmt::format("{} overlaps {} on cell ({}, {})", what, it->second, x, y));
            }
        }
    };
    for (size_t i = 0; i < level->movableObjects.size(); ++i) {
        const auto& m = level->movableObjects[i];
        // Compares pointers, so the kind must be the database's own entry and not an equal copy.
        // The null test has to come first, and the continue keeps the code below from using a bad
        // kind.
        if (m.movableObject == nullptr ||
            db.GetMovableObject(m.movableObject->catalogueIndex) != m.movableObject) {
            err(fmt::format("movableObjects[{}]: kind is not in the catalogue", i));
            continue;
        }
        claim(GridPlacement::Cells(m.movableObject->size, m.position, m.angle, H),
              fmt::format("movableObjects[{}] ({} at [{}, {}] angle {})", i, m.movableObject->name,
                          m.position.x, m.position.y, m.angle));
    }
    std::vector<const ObstacleData*> markers;
    for (size_t i = 0; i < level->obstacles.size(); ++i) {
        const auto& o = level->obstacles[i];
        if (o.obstacle == nullptr || db.GetObstacle(o.obstacle->catalogueIndex) != o.obstacle) {
            err(fmt::format("obstacles[{}]: kind is not in the catalogue", i));
            continue;
        }
        // Markers are left out of the obstacle and gate counts but still claim their cell below,
        // so a car parked on one is reported as an overlap.
        if (db.IsPedestrianMarker(o)) {
            markers.push_back(&o);
        } else {
            ++c.obstacles;
            if (o.obstacle->isMoving) ++c.gates;
        }
        claim(GridPlacement::Cells(o.obstacle->size, o.position, o.angle, H),
              fmt::format("obstacles[{}] ({} at [{}, {}] angle {})", i, o.obstacle->name,
                          o.position.x, o.position.y, o.angle));
    }
    if (c.gates > 1)
        err(fmt::format("{} moving gates: the swipe model takes one phase for all, keep one",
                        c.gates));

    // Pedestrians: a marker places one only on way point 0; the path carries no angle
    // correction, so a turned pedestrian would walk beside its path.
    if (!markers.empty() && level->wayPoints.empty())
        err("has pedestrian markers but no way points");
    // Without way points only the angle is tested here, since the missing path has already been
    // reported. Two markers on the same cell both pass this loop; claim has already reported them
    // as overlapping.
    for (const ObstacleData* m : markers) {
        if (!level->wayPoints.empty() && m->position != level->wayPoints[0]) {
            err(fmt::format(
                "pedestrian marker at [{}, {}] is not on way point 0 [{}, {}]: no "
                "pedestrian would stand there",
                m->position.x, m->position.y, level->wayPoints[0].x, level->wayPoints[0].y));
            continue;
        }
        if (m->angle != 0)
            err(fmt::format("pedestrian marker at [{}, {}] has angle {}, needs 0", m->position.x,
                            m->position.y, m->angle));
        ++c.pedestrians;
    }
    // Each point is checked together with the run that leads to it, so point 0 gets only the grid
    // test. A previous point outside the grid does no harm to the walk below: cells out there have
    // no owner.
    for (size_t i = 0; i < level->wayPoints.size(); ++i) {
        const glm::ivec2 p = level->wayPoints[i];
        if (p.x < 0 || p.y < 0 || p.x >= W || p.y >= H) {
            err(fmt::format("wayPoints[{}] [{}, {}] is outside the grid", i, p.x, p.y));
            continue;
        }
        if (i == 0) continue;
        const glm::ivec2 q = level->wayPoints[i - 1];
        // Exactly one coordinate may change. The cell loop below depends on it: a diagonal run
        // could step past p without ever meeting it, and equal points would give a zero step.
        if ((p.x != q.x && p.y != q.y) || p == q) {
            err(fmt::format("wayPoints[{}] [{}, {}] is not a straight run from [{}, {}]", i, p.x,
                            p.y, q.x, q.y));
            continue;
        }
        const glm::ivec2 step{p.x > q.x ? 1 : (p.x < q.x ? -1 : 0),
                              p.y > q.y ? 1 : (p.y < q.y ? -1 : 0)};
        // Visits both ends of the run: from (2, 3) to (2, 6) the step is (0, 1) and the cells are
        // rows 3, 4, 5 and 6. The first blocked cell ends the run, so a long obstacle gives one
        // error per run instead of one per cell.
        for (glm::ivec2 cell = q;; cell += step) {
            auto it = owner.find({cell.x, cell.y});
            // The marker stands on way point 0 by design and must not count as blocking the path.
            // It is recognised by its kind name inside the text that claim stored, so that text
            // has to keep containing the name.
            const bool startMarker = it != owner.end() && cell == level->wayPoints[0] &&
                                     it->second.find(db.obstacles[9].name) != std::string::npos;
            if (it != owner.end() && !startMarker) {
                err(fmt::format(
                    "walking path between wayPoints[{}] and [{}] crosses {} on cell ({}, {})",
                    i - 1, i, it->second, cell.x, cell.y));
                break;
            }
            if (cell == p) break;
        }
    }
    // The board is built only from a level that passed the checks above, so kinds are present,
    // pieces lie inside the grid and the size fits the solver.
    if (!c.errors.empty() || !solve) return c;

    const auto t0 = std::chrono::steady_clock::now();
    const Board board = Board::FromLevel(*level);
    SolveOptions options;
    options.maxStates = maxStates_;
    // The first-swipe checks add to both the time and r.states, so these figures are higher than
    // for the fewest-swipes search alone.
    options.classifyFirstMoves = true;
    const SolveResult r = solver_.Solve(board, options);
    c.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    c.status = r.status;
    c.fewestSwipes = r.fewestSwipes;
    c.firstMoves = r.firstMoves;
    c.deadFirstMoves = r.deadFirstMoves;
    c.unknownFirstMoves = r.unknownFirstMoves;
    c.states = r.states;
    // r.moves is filled only when Solved. Just this one shortest sequence is checked; another of
    // equal length might cross the walk at other moments.
    if (r.status == SolveStatus::Solved && !board.WalkRuns().empty()) {
        for (auto& e : CheckWalkWindows(board, level->wayPoints, r.moves))
            err(std::move(e));
    }
    if (r.status == SolveStatus::Unsolvable)
        err("cannot be emptied: no sequence of swipes takes every car out");
    if (r.status == SolveStatus::Unknown)
        err(fmt::format("not decided within {} states", maxStates_));
    return c;
}

std::vector<std::string> Validator::CheckTutorials(const LevelDatabase& db,
                                                   const TutorialDatabase& tutorials) const {
    std::vector<std::string> errors;
    for (size_t t = 0; t < tutorials.tutorials.size(); ++t) {
        const TutorialInfo& info = tutorials.tutorials[t];
        const int levelIndex = db.IndexOf(info.level);
        auto err = [&](std::string text) {
            errors.push_back(
                fmt::format("tutorials[{}] (level index {}): {}", t, levelIndex, std::move(text)));
        };
        if (levelIndex < 0) {
            err("its level is not in the level database");
            continue;
        }
        // Reached only once IndexOf has found the level, so info.level can be dereferenced.
        const Board board = Board::FromLevel(*info.level);
        // One state is carried through the steps, so each is judged in the position its
        // predecessors leave. That is why a bad step ends the loop: later ones would be tested
        // against a wrong position.
        BoardState s = board.Start();
        for (int i = 0; i < info.StepsCount(); ++i) {
            const auto& step = info.GetStep(i);
            const std::string dir(TutorialInfo::DirectionName(step.direction));
            // The range test must precede s.Get and DirectionOf, which take carId as an index.
            if (step.carId < 0 || step.carId >= board.CarCount()) {
                err(fmt::format("steps[{}]: carId {} is not a car of the level", i, step.carId));
                break;
            }
            if (s.Get(step.carId) == BoardState::GONE) {
                err(fmt::format("steps[{}]: car {} has already left", i, step.carId));
                break;
            }
            const auto d = board.DirectionOf(step.carId, step.direction);
            if (!d) {
                err(fmt::format("steps[{}]: car {} does not lie along {}", i, step.carId, dir));
                break;
            }
            // Applies the step as well as testing it. The gate phase is fixed to Closed, so a step
            // that moves its car only with the gate open is reported.
            if (!board.Apply(s, {step.carId, *d, GatePhase::Closed})) {
                err(fmt::format("steps[{}]: swiping car {} {} does not move it", i, step.carId,
                                dir));
                break;
            }
        }
        if (levelIndex == 0) {
            if (board.CarCount() != 3)
                err(fmt::format("the first level has {} cars, needs 3", board.CarCount()));
            // The count is tested first so that GetStep(0) is not asked of an empty tutorial.
            if (info.StepsCount() == 0 || info.GetStep(0).carId != 2) {
                err("the first step of the first level must be car 2, the one with the arrow");
            }
        }
    }
    if (db.LevelsCount() > 0 && tutorials.GetTutorial(db.GetLevel(0)) == nullptr) {
        errors.push_back("the first level has no tutorial");
    }
    return errors;
}

// Repeats are reported against the earliest copy, because emplace keeps the first index: if levels
// 2, 5 and 8 match, both 5 and 8 are said to equal 2.
std::vector<std::string> Validator::CheckDuplicates(const LevelDatabase& db) const {
    std::vector<std::string> errors;
    std::map<std::string, int> seen;
    for (int i = 0; i < db.LevelsCount(); ++i) {
        auto [it, fresh] = seen.emplace(SymmetricLevelKey(*db.GetLevel(i)), i);
        if (!fresh)
            errors.push_back(fmt::format(
                "level index {} is the same as level index {} (up to a turn or a mirror)", i,
                it->second));
    }
    return errors;
}

std::vector<std::string> Validator::CheckWalkWindows(const Board& board,
                                                     const std::vector<glm::ivec2>& wayPoints,
                                                     const std::vector<Move>& line) {
    std::vector<std::string> errors;
    const WalkWindow walk(wayPoints);
    BoardState s = board.Start();
    for (size_t k = 0; k < line.size(); ++k) {
        const Move& m = line[k];
        // Swept must be taken before Apply below, as it depends on where the cars stand before the
        // swipe.
        const std::optional<CellRect> swept = board.Swept(s, m);
        bool across = false;
        // An empty swept leaves across false, which is what allows *swept to be used below.
        for (const CellRect& run : board.WalkRuns()) across |= swept && swept->Overlaps(run);
        if (across) {
            const float clear = walk.LongestClear(*swept);
            // The comparison is strict, so a window of exactly FAIR_SECONDS passes.
            if (clear < WalkWindow::FAIR_SECONDS) {
                errors.push_back(fmt::format(
                    "swipe {} of the optimal line (car {} {}) crosses the walk with only {:.2f} s "
                    "of the pedestrian clear of it, needs {:.0f} s",
                    k + 1, board.Cars()[static_cast<size_t>(m.car)].id,
                    TutorialInfo::DirectionName(board.Swipe(m.car, m.direction)), clear,
                    WalkWindow::FAIR_SECONDS));
            }
        }
        // Runs for swipes that miss the walk too, since the next one starts from the resulting
        // state.
        board.Apply(s, m);
    }
    return errors;
}

}  // namespace levels
