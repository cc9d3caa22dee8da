/*
 * Searches for puzzles by simulated annealing. Start builds a random solvable candidate, then Find
 * repeatedly changes it with Mutate, scores it with Judge and keeps or drops the change until a
 * board falls in the goal's band or the iterations run out. Candidates hold pieces as cell
 * rectangles; ToLevel and ToBoard turn them into a level and a board when the solver needs one.
 * Random choices come from the one seeded generator, so adding or reordering a draw changes what a
 * seed finds.
 */
#include "tools/levels/PuzzleSearch.h"

#include <algorithm>
#include <cmath>

#include "game/model/GridPlacement.h"
#include "tools/levels/RingTemplate.h"
#include "tools/levels/WalkWindow.h"

namespace levels {
namespace {

constexpr int MARKER = LevelDatabase::PEDESTRIAN_MARKER;
// Stoppers by catalogue index and weight: cones and bollards most, then planters, benches and
// barriers (the bigger ones wall off more than they stop).
constexpr std::array<std::pair<int, int>, 5> STOPPERS = {{{0, 4}, {1, 3}, {2, 2}, {4, 1}, {3, 1}}};

bool Overlaps(const CellRect& r, const std::vector<CellRect>& taken) {
    return std::any_of(taken.begin(), taken.end(), [&](const CellRect& t) { return t.Overlaps(r); });
}

}  // namespace

PuzzleSearch::PuzzleSearch(const LevelDatabase& catalogues, uint64_t seed)
    : db_(catalogues), rng_(seed) {}

// A weighted draw over at most the first four kinds. With weights 3, 1, 0, 0 the pick is 0..3: 0
// to 2 fall to kind 0 and 3 to kind 1. If the weights are all zero the loop never goes below zero
// and kind 0 is returned.
int PuzzleSearch::PickCarKind(const PuzzleGoal& goal) {
    int total = 0;
    for (int i = 0; i < 4 && i < db_.MovableObjectsCount(); ++i)
        total += goal.kindWeights[static_cast<size_t>(i)];
    int pick = rng_.Range(0, std::max(0, total - 1));
    for (int i = 0; i < 4 && i < db_.MovableObjectsCount(); ++i) {
        pick -= goal.kindWeights[static_cast<size_t>(i)];
        if (pick < 0) return i;
    }
    return 0;
}

int PuzzleSearch::PickStopperKind() { return rng_.Weighted(STOPPERS); }

// Draws an angle and a corner up to 40 times and takes the first spot that is on the board and
// free. nullopt means that no try worked, not that the board is full, so callers carry on without
// the piece.
std::optional<PuzzleSearch::Piece> PuzzleSearch::Place(const Candidate& c, const PuzzleGoal& goal,
                                                       bool car, int kind, int skip,
                                                       bool skipCar) {
    const int W = goal.width, H = goal.height;
    std::vector<CellRect> taken;
    // skip is an index into the cars when skipCar is set and into the stoppers otherwise. That
    // piece is being moved, so its old cells must not block its new ones.
    for (size_t i = 0; i < c.cars.size(); ++i)
        if (!(skipCar && static_cast<int>(i) == skip)) taken.push_back(c.cars[i].cells);
    for (size_t i = 0; i < c.stoppers.size(); ++i)
        if (!(!skipCar && static_cast<int>(i) == skip)) taken.push_back(c.stoppers[i].cells);
    for (size_t i = 0; i + 1 < c.walk.size(); ++i)
        taken.push_back(CellRect::Spanning(c.walk[i], c.walk[i + 1]));
    taken.insert(taken.end(), c.reserved.begin(), c.reserved.end());
    const glm::ivec2 size =
        car ? db_.GetMovableObject(kind)->size : db_.GetObstacle(kind)->size;
    for (int t = 0; t < 40; ++t) {
        const bool alongX = rng_.Chance(0.5);
        const bool ahead = rng_.Chance(0.5);
        const int angle = alongX ? (ahead ? 90 : 270) : (ahead ? 0 : 180);
        // Taken at anchor (0,0) for the width and height at this angle; the corner itself is drawn
        // separately below.
        const CellRect at0 = GridPlacement::Cells(size, {0, 0}, angle, H);
        const int w = at0.Width(), h = at0.Height();
        if (w > W || h > H) continue;
        // A car as long as its lane could never stand anywhere else.
        if (car && (alongX ? w >= W : h >= H)) continue;
        const int x = rng_.Range(0, W - w), y = rng_.Range(0, H - h);
        const CellRect r{x, y, x + w, y + h};
        if (Overlaps(r, taken)) continue;
        return Piece{kind, r, angle};
    }
    return std::nullopt;
}

// Cars go in by their order in the candidate, so index i means the same car in the candidate, the
// level and Judge's look at the board.
Level PuzzleSearch::ToLevel(const Candidate& c, const PuzzleGoal& goal) const {
    Level level;
    level.size = {goal.width, goal.height};
    for (const Piece& p : c.cars) {
        const MovableObject* kind = db_.GetMovableObject(p.kind);
        level.movableObjects.push_back(
            {kind, GridPlacement::AnchorForCells(kind->size, p.cells, p.angle, goal.height),
             p.angle});
    }
    for (const Piece& p : c.stoppers) {
        const Obstacle* kind = db_.GetObstacle(p.kind);
        level.obstacles.push_back(
            {kind, GridPlacement::AnchorForCells(kind->size, p.cells, p.angle, goal.height),
             p.angle});
    }
    if (!c.walk.empty()) {
        level.obstacles.push_back({db_.GetObstacle(MARKER), c.walk[0], 0});
        level.wayPoints = c.walk;
    }
    return level;
}

std::optional<Board> PuzzleSearch::ToBoard(const Candidate& c, const PuzzleGoal& goal) const {
    // A mutation may produce a board the model refuses. That is an ordinary outcome here, so it
    // becomes nullopt and Judge discards the candidate.
    try {
        return Board::FromLevel(ToLevel(c, goal));
    } catch (const BoardError&) {
        return std::nullopt;
    }
}

// Replays the given line from the start and looks at the cells each move sweeps. A move across the
// walk must leave a clear spell of at least FAIR_SECONDS. Just this one line is judged, so another
// solution of the same board may still be unfair.
bool PuzzleSearch::FairToPeople(const Board& board, const std::vector<glm::ivec2>& walk,
                                const std::vector<Move>& line) const {
    if (walk.empty()) return true;
    const WalkWindow window(walk);
    BoardState s = board.Start();
    for (const Move& m : line) {
        // Asked before Apply, because the sweep depends on where the cars stand before the move.
        const std::optional<CellRect> swept = board.Swept(s, m);
        bool across = false;
        for (const CellRect& run : board.WalkRuns()) across |= swept && swept->Overlaps(run);
        // across can be true just when swept holds a value, so reading it here needs no further
        // test.
        if (across && window.LongestClear(*swept) < WalkWindow::FAIR_SECONDS) return false;
        board.Apply(s, m);
    }
    return true;
}

// Both ends of the band are included.
bool PuzzleSearch::InBand(const Score& s, const PuzzleGoal& goal) const {
    return s.repositioning >= goal.minRepositioning && s.repositioning <= goal.maxRepositioning &&
           (!goal.wantTrap || s.trap);
}

// nullopt means the candidate cannot be compared at all: too few or too many cars, pieces that do
// not fit, a search cut off by its state limit, or an unfair walk. A Score, even a negative one,
// lets the search go on from the board.
std::optional<PuzzleSearch::Score> PuzzleSearch::Judge(const Candidate& c,
                                                       const PuzzleGoal& goal) {
    const int cars = static_cast<int>(c.cars.size());
    if (cars < goal.minCars || cars > goal.maxCars) return std::nullopt;
    const std::optional<Board> board = ToBoard(c, goal);
    if (!board) return std::nullopt;
    SolveOptions options;
    options.maxStates = goal.maxStates;
    const SolveResult r = solver_.Solve(*board, options);
    if (r.status == SolveStatus::Unknown) return std::nullopt;
    Score s;
    if (r.status == SolveStatus::Unsolvable) {
        // Not a level, but graded by how near it comes to being emptied: dense boards that
        // are almost solvable are where the deep ones lie.
        s.value = -2.0 + static_cast<double>(cars - r.fewestLeft) / std::max(1, cars);
        return s;
    }
    if (!FairToPeople(*board, c.walk, r.moves)) return std::nullopt;
    s.repositioning = r.fewestSwipes - cars;
    // InBand fails below the minimum with or without a trap, so the measurement is left out there.
    // An undecided measurement counts as no trap.
    if (goal.wantTrap && s.repositioning >= goal.minRepositioning) {
        DepthOptions d;
        d.maxStates = goal.maxStates;
        d.positions = 3;
        const Depth depth = gauge_.Measure(*board, d);
        s.trap = depth.decided && depth.TrapInFirstThree();
    }
    const int over = std::max(0, s.repositioning - goal.maxRepositioning);
    // Going over the maximum costs two points a swipe: with a maximum of 4, a count of 5 scores 2
    // and a count of 6 scores 0, so the search is pulled back into the band. The trap bonus stays
    // under 1 so that it does not outweigh a swipe of repositioning.
    s.value = std::min(s.repositioning, goal.maxRepositioning) - 2.0 * over + (s.trap ? 0.6 : 0.0);
    // Below the band the repositioning count is flat almost everywhere; cars that cannot leave
    // either way at the start are what it grows from, so they lead the search there.
    if (s.repositioning < goal.minRepositioning) {
        Board::Occupancy blocked;
        const BoardState start = board->Start();
        board->Fill(start, blocked, nullptr);
        int boxed = 0;
        for (int i = 0; i < board->CarCount(); ++i) {
            bool out = false;
            for (int dir : {1, -1})
                out |= board->SlideIn(blocked, i, start.Get(i), dir).kind == Board::SlideKind::Exit;
            boxed += !out;
        }
        // With 6 of 8 cars boxed in this adds 0.6. It cannot exceed 0.8, so a board with one more
        // repositioning swipe still beats one with more boxed cars.
        s.value += 0.8 * boxed / std::max(1, cars);
    }
    return s;
}

// Makes up to 50 fresh attempts, each in a fixed order: walk, rings, stoppers, then cars. Later
// pieces have to fit around earlier ones, and the ring pieces must come first in their lists for
// the fixed counts to work. A returned candidate has been scored by Judge and is solvable.
std::optional<PuzzleSearch::Candidate> PuzzleSearch::Start(const PuzzleGoal& goal) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        Candidate c;
        if (goal.pedestrian) {
            // One straight run of 3-5 cells, sometimes with a corner.
            const bool horizontal = rng_.Chance(0.5);
            const int span = horizontal ? goal.width : goal.height;
            if (span < 3) return std::nullopt;
            const int len = rng_.Range(3, std::min(5, span));
            const int lane = rng_.Range(0, (horizontal ? goal.height : goal.width) - 1);
            // For a span of 8 and a length of 4 the run starts at 0..4, and its last cell is three
            // further on, at 7 at most.
            const int from = rng_.Range(0, span - len);
            glm::ivec2 a = horizontal ? glm::ivec2{from, lane} : glm::ivec2{lane, from};
            glm::ivec2 b =
                horizontal ? glm::ivec2{from + len - 1, lane} : glm::ivec2{lane, from + len - 1};
            // Lets the walk start from either end. The corner below grows from b, so this must
            // come first.
            if (rng_.Chance(0.5)) std::swap(a, b);
            c.walk = {a, b};
            if (rng_.Chance(0.4)) {
                const int sign = rng_.Chance(0.5) ? 1 : -1;
                const int len2 = rng_.Range(2, 3);
                const glm::ivec2 d = b + (horizontal ? glm::ivec2{0, sign * len2}
                                                     : glm::ivec2{sign * len2, 0});
                // A corner that would leave the board is dropped and the walk stays straight.
                if (d.x >= 0 && d.y >= 0 && d.x < goal.width && d.y < goal.height)
                    c.walk.push_back(d);
            }
        }
        // Rings to grow from: the search deepens a board that already needs a shift far more
        // easily than it finds the first one.
        for (int k = 0, tries = 0; k < goal.rings && tries < goal.ringTries && goal.width >= 6 &&
                                   goal.height >= 6;
             ++tries) {
            const int turns = rng_.Range(0, 3);
            const bool mirror = rng_.Chance(0.5);
            // The ring template is 6x6, so this keeps it on the board; smaller boards skip the
            // rings.
            const glm::ivec2 at{rng_.Range(0, goal.width - 6), rng_.Range(0, goal.height - 6)};
            std::vector<CellRect> taken;
            for (const Piece& p : c.cars) taken.push_back(p.cells);
            for (const Piece& p : c.stoppers) taken.push_back(p.cells);
            for (size_t i = 0; i + 1 < c.walk.size(); ++i)
                taken.push_back(CellRect::Spanning(c.walk[i], c.walk[i + 1]));
            bool free = true;
            for (const auto& cone : RING_CONES)
                free = free && !Overlaps(TurnRect({cone.x, cone.y, cone.x + 1, cone.y + 1}, turns,
                                                  mirror, at),
                                         taken);
            for (const auto& r : RING_CARS) free = free && !Overlaps(TurnRect(r, turns, mirror, at), taken);
            free = free && !Overlaps(TurnRect({3, 3, 4, 4}, turns, mirror, at), taken);
            // The try still counts, so a crowded board ends the loop after ringTries with fewer
            // rings than asked.
            if (!free) continue;
            for (const auto& cone : RING_CONES)
                c.stoppers.push_back(
                    {0, TurnRect({cone.x, cone.y, cone.x + 1, cone.y + 1}, turns, mirror, at), 0});
            // This cell of the ring is meant to stay empty. Place and the end caps in Mutate treat
            // reserved cells as occupied.
            c.reserved.push_back(TurnRect({3, 3, 4, 4}, turns, mirror, at));
            for (const auto& r : RING_CARS) {
                const CellRect cells = TurnRect(r, turns, mirror, at);
                const bool alongX = cells.Width() > cells.Height();
                const bool ahead = rng_.Chance(0.5);
                c.cars.push_back({0, cells, alongX ? (ahead ? 90 : 270) : (ahead ? 0 : 180)});
            }
            ++k;
        }
        if (goal.keepRings) {
            // At this point the lists hold nothing but ring pieces, so the counts mark them as the
            // front part. Mutate draws the pieces it moves, replaces or removes from these indices
            // up, so nothing may be inserted ahead of them.
            c.fixedCars = static_cast<int>(c.cars.size());
            c.fixedStoppers = static_cast<int>(c.stoppers.size());
        }
        // The number is a total that includes the ring cones: with 4 there already and 6 drawn,
        // two are added, and with 4 drawn none.
        const int stoppers = rng_.Range(goal.minStoppers, goal.maxStoppers);
        for (int i = 0; i < stoppers * 4 && static_cast<int>(c.stoppers.size()) < stoppers; ++i) {
            if (auto p = Place(c, goal, false, PickStopperKind())) c.stoppers.push_back(*p);
        }
        const int cars = rng_.Range(goal.minCars, goal.maxCars);
        for (int i = 0; i < cars * 30 && static_cast<int>(c.cars.size()) < cars; ++i) {
            auto p = Place(c, goal, true, PickCarKind(goal));
            if (!p) continue;
            c.cars.push_back(*p);
            // Only cars that keep the start solvable: the climb begins on firm ground.
            const std::optional<Board> b = ToBoard(c, goal);
            // A board not decided within the 20,000 states counts as unsolvable here, and the car
            // just added is taken off again.
            if (!b || solver_.Solvable(*b, b->Start(), 20'000) != SolveStatus::Solved)
                c.cars.pop_back();
        }
        if (static_cast<int>(c.cars.size()) >= goal.minCars &&
            static_cast<int>(c.stoppers.size()) >= goal.minStoppers) {
            const std::optional<Score> s = Judge(c, goal);
            // The last car check used its own state limit, so the whole board still has to pass
            // Judge with the goal's limits before the climb starts from it.
            if (s && s->repositioning >= 0) return c;
        }
    }
    return std::nullopt;
}

// Makes one random change to a copy. The shares are 22% a cap at a car's end, 20% a car moved, 22%
// a car along its lane, 16% a stopper moved, 8% a stopper added or removed and 12% a car added or
// removed. When a branch has no piece to work on, its share falls through to a later one. The copy
// can come back unchanged if the new spot is taken.
PuzzleSearch::Candidate PuzzleSearch::Mutate(const Candidate& in, const PuzzleGoal& goal) {
    Candidate c = in;
    const double op = rng_.Unit();
    const int nCars = static_cast<int>(c.cars.size());
    const int nStop = static_cast<int>(c.stoppers.size());
    if (op < 0.22 && nCars > 0) {
        // A stopper right at one end of a car: cars capped at one end and blocked by the next
        // car at the other are what makes a ring that only a shift can open.
        const Piece& car = c.cars[static_cast<size_t>(rng_.Range(0, nCars - 1))];
        const bool alongX = GridPlacement::AlongX(car.angle);
        const bool low = rng_.Chance(0.5);
        const CellRect& r = car.cells;
        // The cell next to the car in its own lane: for a car on {2,3,4,4} the low cap is
        // {1,3,2,4} and the high one {4,3,5,4}.
        CellRect cap = alongX ? (low ? CellRect{r.x0 - 1, r.y0, r.x0, r.y0 + 1}
                                     : CellRect{r.x1, r.y0, r.x1 + 1, r.y0 + 1})
                              : (low ? CellRect{r.x0, r.y0 - 1, r.x0 + 1, r.y0}
                                     : CellRect{r.x0, r.y1, r.x0 + 1, r.y1 + 1});
        if (alongX && r.Height() > 1) cap.y0 = cap.y1 - 1;
        if (!alongX && r.Width() > 1) cap.x1 = cap.x0 + 1;
        std::vector<CellRect> taken;
        for (const Piece& p : c.cars) taken.push_back(p.cells);
        for (const Piece& p : c.stoppers) taken.push_back(p.cells);
        for (size_t k = 0; k + 1 < c.walk.size(); ++k)
            taken.push_back(CellRect::Spanning(c.walk[k], c.walk[k + 1]));
        taken.insert(taken.end(), c.reserved.begin(), c.reserved.end());
        // A car standing against the rim has its cap off the board, and then nothing changes.
        if (cap.Inside(goal.width, goal.height) && !Overlaps(cap, taken)) {
            const Piece cone{rng_.Chance(0.5) ? 0 : 1, cap, 0};
            if (nStop < goal.maxStoppers) {
                c.stoppers.push_back(cone);
            } else if (nStop > c.fixedStoppers) {
                // At the maximum a stopper is swapped out to keep the count, but never one of the
                // fixed ring cones.
                c.stoppers[static_cast<size_t>(rng_.Range(c.fixedStoppers, nStop - 1))] = cone;
            }
        }
    } else if (op < 0.42 && nCars > c.fixedCars) {
        // A car somewhere else, perhaps of another kind.
        const int i = rng_.Range(c.fixedCars, nCars - 1);
        const int kind = rng_.Chance(0.3) ? PickCarKind(goal) : c.cars[static_cast<size_t>(i)].kind;
        // If Place finds no spot the car stays where it was and keeps its old kind.
        if (auto p = Place(c, goal, true, kind, i, true)) c.cars[static_cast<size_t>(i)] = *p;
    } else if (op < 0.64 && nCars > c.fixedCars) {
        // A car along its own lane, or turned about its first cell.
        const int i = rng_.Range(c.fixedCars, nCars - 1);
        Piece& car = c.cars[static_cast<size_t>(i)];
        const bool alongX = GridPlacement::AlongX(car.angle);
        const int len = alongX ? car.cells.Width() : car.cells.Height();
        const int extent = alongX ? goal.width : goal.height;
        // Any spot on the lane will do, even beyond other pieces: this changes the starting layout
        // and is not a move in the game.
        const int to = rng_.Range(0, extent - len);
        Piece moved = car;
        moved.cells = alongX ? CellRect{to, car.cells.y0, to + len, car.cells.y1}
                             : CellRect{car.cells.x0, to, car.cells.x1, to + len};
        if (rng_.Chance(0.5)) moved.angle = (moved.angle + 180) % 360;  // the nose, for looks
        Candidate probe = c;
        // The car is taken out of the probe so that a shift by less than its own length does not
        // collide with its old cells.
        probe.cars.erase(probe.cars.begin() + i);
        std::vector<CellRect> taken;
        for (const Piece& p : probe.cars) taken.push_back(p.cells);
        for (const Piece& p : probe.stoppers) taken.push_back(p.cells);
        for (size_t k = 0; k + 1 < c.walk.size(); ++k)
            taken.push_back(CellRect::Spanning(c.walk[k], c.walk[k + 1]));
        if (!Overlaps(moved.cells, taken)) car = moved;
    } else if (op < 0.80 && nStop > c.fixedStoppers) {
        const int i = rng_.Range(c.fixedStoppers, nStop - 1);
        const int kind = rng_.Chance(0.3) ? PickStopperKind() : c.stoppers[static_cast<size_t>(i)].kind;
        if (auto p = Place(c, goal, false, kind, i, false)) c.stoppers[static_cast<size_t>(i)] = *p;
    } else if (op < 0.88) {
        // With a range of 3 to 6, a count of 3 can only grow, 6 can only shrink, and between them
        // a coin decides. Erasing starts at fixedStoppers to spare the ring cones.
        if ((rng_.Chance(0.5) || nStop <= goal.minStoppers) && nStop < goal.maxStoppers) {
            if (auto p = Place(c, goal, false, PickStopperKind())) c.stoppers.push_back(*p);
        } else if (nStop > std::max(goal.minStoppers, c.fixedStoppers)) {
            c.stoppers.erase(c.stoppers.begin() + rng_.Range(c.fixedStoppers, nStop - 1));
        }
    } else {
        // The same rule for cars. It matters more here, as Judge discards a board whose car count
        // leaves the range.
        if ((rng_.Chance(0.5) || nCars <= goal.minCars) && nCars < goal.maxCars) {
            if (auto p = Place(c, goal, true, PickCarKind(goal))) c.cars.push_back(*p);
        } else if (nCars > std::max(goal.minCars, c.fixedCars)) {
            c.cars.erase(c.cars.begin() + rng_.Range(c.fixedCars, nCars - 1));
        }
    }
    return c;
}

// Returns the best board seen even when the iterations run out before the band is reached, so a
// caller has to check the depth against its goal. nullopt comes from a failed Start or from a
// search without a solvable board.
std::optional<FoundPuzzle> PuzzleSearch::Find(const PuzzleGoal& goal) {
    std::optional<Candidate> current = Start(goal);
    if (!current) return std::nullopt;
    std::optional<Score> currentScore = Judge(*current, goal);
    Candidate best = *current;
    // Start had this same candidate scored by Judge just before returning it, which is why the
    // score is read without a test.
    Score bestScore = *currentScore;
    int used = 0;
    int sinceBest = 0;
    for (; used < goal.iterations && !InBand(bestScore, goal); ++used) {
        // Cooling from the goal's temperature (by default one at which losing one repositioning
        // swipe is often taken).
        const double temperature =
            goal.temperature * (1.0 - static_cast<double>(used) / goal.iterations) + 0.05;
        Candidate next = Mutate(*current, goal);
        const std::optional<Score> s = Judge(next, goal);
        // A discarded candidate uses up an iteration but does not count towards being stuck.
        if (!s) continue;
        // Equal scores are always accepted, so the search can drift across boards of the same
        // value.
        if (s->value >= currentScore->value ||
            rng_.Unit() < std::exp((s->value - currentScore->value) / temperature)) {
            current = std::move(next);
            currentScore = s;
        }
        if (currentScore->value > bestScore.value) {
            best = *current;
            bestScore = *currentScore;
            sinceBest = 0;
        } else if (++sinceBest > goal.iterations / 4) {
            // Stuck far from the band: go on from the best board seen.
            current = best;
            currentScore = bestScore;
            sinceBest = 0;
        }
    }
    if (bestScore.repositioning < 0) return std::nullopt;  // never reached a solvable board
    // Spawn order (the car ids) must not give the order of the line away.
    for (size_t i = best.cars.size(); i > 1; --i)
        std::swap(best.cars[i - 1], best.cars[rng_.Below(static_cast<uint32_t>(i))]);
    FoundPuzzle found;
    found.level = ToLevel(best, goal);
    found.iterations = used;
    DepthOptions d;
    d.maxStates = goal.maxStates;
    // Measured on the level after the shuffle, so car numbers in the result fit the level handed
    // out. Unlike in Judge, the number of positions stays at its default.
    found.depth = gauge_.Measure(Board::FromLevel(found.level), d);
    return found;
}

}  // namespace levels
