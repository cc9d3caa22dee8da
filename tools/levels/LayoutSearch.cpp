#include "tools/levels/LayoutSearch.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/levels/RingTemplate.h"

namespace levels {
namespace {

// Stoppers by catalogue index and weight: cones and bollards most, now and then a planter or
// a bench (two cells).
constexpr std::array<std::pair<int, int>, 4> STOPPERS = {{{0, 6}, {1, 5}, {2, 1}, {4, 1}}};

double Value(const LayoutPuzzle& p, double carWeight) {
    // The deepest state first; the mean over all full states and the boxed cars lead the way
    // across plateaus (a layout tangled as a whole is near a deeper one).
    // More cars at equal depth: a fuller park.
    return p.layoutDepth + (p.trapAt >= 0 ? 0.5 : 0.0) + 0.5 * p.meanRepositioning +
           0.2 * p.boxedShare + carWeight * static_cast<double>(p.layout.cars.size());
}

}  // namespace

LayoutSearch::LayoutSearch(const LevelDatabase& catalogues, uint64_t seed)
    : db_(catalogues), rng_(seed), seed_(seed) {}

int LayoutSearch::PickCarKind(const LayoutGoal& goal, const LaneLayout& layout) {
    int total = 0;
    const int kinds = std::min(4, db_.MovableObjectsCount());
    for (int i = 0; i < kinds; ++i) total += goal.kindWeights[static_cast<size_t>(i)];
    for (int t = 0; t < 8; ++t) {
        int pick = rng_.Range(0, std::max(0, total - 1));
        int kind = 0;
        for (int i = 0; i < kinds; ++i) {
            pick -= goal.kindWeights[static_cast<size_t>(i)];
            if (pick < 0) {
                kind = i;
                break;
            }
        }
        // A kind must leave itself room to move on this board.
        const glm::ivec2 size = db_.GetMovableObject(kind)->size;
        if (size.y < std::min(layout.width, layout.height) - 1) return kind;
    }
    return 0;
}

int LayoutSearch::PickStopperKind() { return rng_.Weighted(STOPPERS); }

namespace {

bool Taken(const LaneLayout& l, const BoardState* start, const CellRect& r, int skipCar,
           int skipStopper) {
    for (size_t i = 0; i < l.stoppers.size(); ++i) {
        if (static_cast<int>(i) != skipStopper && l.stoppers[i].cells.Overlaps(r)) return true;
    }
    if (start == nullptr) return false;
    for (size_t i = 0; i < l.cars.size(); ++i) {
        if (static_cast<int>(i) != skipCar &&
            l.CarCells(static_cast<int>(i), start->Get(static_cast<int>(i))).Overlaps(r))
            return true;
    }
    return false;
}

}  // namespace

std::optional<LaneCar> LayoutSearch::PlaceCar(const LaneLayout& layout, const BoardState& start,
                                              int kind, int skip, int& pos) {
    LaneCar c;
    c.kind = kind;
    c.size = db_.GetMovableObject(kind)->size;
    for (int t = 0; t < 30; ++t) {
        const bool alongX = rng_.Chance(0.5);
        c.angle = alongX ? (rng_.Chance(0.5) ? 90 : 270) : (rng_.Chance(0.5) ? 0 : 180);
        const int across = alongX ? layout.height : layout.width;
        const int extent = alongX ? layout.width : layout.height;
        if (c.Length() >= extent || c.Lanes() > across) continue;
        c.lane0 = rng_.Range(0, across - c.Lanes());
        pos = rng_.Range(0, extent - c.Length());
        const CellRect r = alongX ? CellRect{pos, c.lane0, pos + c.Length(), c.lane0 + c.Lanes()}
                                  : CellRect{c.lane0, pos, c.lane0 + c.Lanes(), pos + c.Length()};
        if (!Taken(layout, &start, r, skip, -1)) return c;
    }
    return std::nullopt;
}

std::optional<LayoutStopper> LayoutSearch::RandomStopper(const LaneLayout& layout,
                                                         const BoardState* start, int skip) {
    const int kind = PickStopperKind();
    LayoutStopper s;
    s.kind = kind;
    s.size = db_.GetObstacle(kind)->size;
    for (int t = 0; t < 20; ++t) {
        s.angle = rng_.Chance(0.5) ? 0 : 90;
        const CellRect at0 = GridPlacement::Cells(s.size, {0, 0}, s.angle, layout.height);
        const int w = at0.Width(), h = at0.Height();
        // Stoppers at the rim cap lanes at one end; inside they split them.
        int x = rng_.Range(0, layout.width - w), y = rng_.Range(0, layout.height - h);
        if (rng_.Chance(0.5)) {
            if (rng_.Chance(0.5)) x = rng_.Chance(0.5) ? 0 : layout.width - w;
            else y = rng_.Chance(0.5) ? 0 : layout.height - h;
        }
        s.cells = {x, y, x + w, y + h};
        if (!Taken(layout, start, s.cells, -1, skip)) return s;
    }
    return std::nullopt;
}

void LayoutSearch::PlantRings(LaneLayout& l, BoardState& start, std::vector<CellRect>& centres,
                              int rings, bool chained) {
    if (l.width < 6 || l.height < 6) return;
    auto carAt = [&](const CellRect& r) {
        for (size_t i = 0; i < l.cars.size(); ++i)
            if (l.CarCells(static_cast<int>(i), start.Get(static_cast<int>(i))).Overlaps(r))
                return static_cast<int>(i);
        return -1;
    };
    auto stopperAt = [&](const CellRect& r) {
        return std::any_of(l.stoppers.begin(), l.stoppers.end(),
                           [&](const LayoutStopper& s) { return s.cells.Overlaps(r); });
    };
    auto onCentre = [&](const CellRect& r) {
        return std::any_of(centres.begin(), centres.end(), [&](const CellRect& c) { return c.Overlaps(r); });
    };
    const int tries = chained ? 80 : 20;
    for (int k = 0, t = 0; k < rings && t < tries; ++t) {
        const int turns = rng_.Range(0, 3);
        const bool mirror = rng_.Chance(0.5);
        const glm::ivec2 at{rng_.Range(0, l.width - 6), rng_.Range(0, l.height - 6)};
        std::array<CellRect, 4> cars{}, cones{};
        for (size_t i = 0; i < 4; ++i) {
            cars[i] = TurnRect(RING_CARS[i], turns, mirror, at);
            const glm::ivec2 c = RING_CONES[i];
            cones[i] = TurnRect({c.x, c.y, c.x + 1, c.y + 1}, turns, mirror, at);
        }
        const CellRect centre = TurnRect({3, 3, 4, 4}, turns, mirror, at);
        // A chained ring must touch the ones before it: a car in common, a cone's cell held by
        // a car, a centre held by a car, or a car of it on another ring's centre.
        int links = 0;
        bool ok = !stopperAt(centre);
        std::array<bool, 4> shared{};
        for (size_t i = 0; i < 4 && ok; ++i) {
            const int other = carAt(cars[i]);
            if (other >= 0) {
                shared[i] = l.CarCells(other, start.Get(other)) == cars[i];
                ok = chained && shared[i];
            }
            ok = ok && !stopperAt(cars[i]);
            links += shared[i] || (!shared[i] && onCentre(cars[i]));
        }
        for (size_t i = 0; i < 4 && ok; ++i) {
            if (carAt(cones[i]) >= 0) {
                ok = chained;
                ++links;
            } else {
                ok = !onCentre(cones[i]);
            }
        }
        if (ok && carAt(centre) >= 0) {
            ok = chained;
            ++links;
        }
        if (!ok || (chained && k > 0 && links == 0) || (!chained && k > 0 && links > 0)) continue;
        if (!chained) {
            bool clear = true;
            for (size_t i = 0; i < 4; ++i) clear = clear && carAt(cones[i]) < 0 && carAt(cars[i]) < 0;
            if (!clear) continue;
        }
        for (size_t i = 0; i < 4; ++i) {
            if (carAt(cones[i]) < 0 && !stopperAt(cones[i])) l.stoppers.push_back({0, {1, 1}, cones[i], 0});
        }
        for (size_t i = 0; i < 4; ++i) {
            if (shared[i]) continue;
            const CellRect& cells = cars[i];
            LaneCar car;
            car.kind = 0;
            car.size = db_.GetMovableObject(0)->size;
            const bool alongX = cells.Width() > cells.Height();
            car.angle = alongX ? (rng_.Chance(0.5) ? 90 : 270) : (rng_.Chance(0.5) ? 0 : 180);
            car.lane0 = alongX ? cells.y0 : cells.x0;
            start.Set(static_cast<int>(l.cars.size()), alongX ? cells.x0 : cells.y0);
            l.cars.push_back(car);
        }
        centres.push_back(centre);
        ++k;
    }
    if (!chained) return;
    // Cars stacked in a ring car's lane: a shift of one moves the other's stop point.
    const int planted = static_cast<int>(l.cars.size());
    for (int i = 0; i < planted; ++i) {
        if (!rng_.Chance(0.3)) continue;
        LaneCar c = l.cars[static_cast<size_t>(i)];
        const int extent = l.Extent(i);
        const int pos = rng_.Range(0, extent - c.Length());
        l.cars.push_back(c);
        const int n = static_cast<int>(l.cars.size()) - 1;
        const CellRect r = l.CarCells(n, pos);
        l.cars.pop_back();
        if (carAt(r) >= 0 || stopperAt(r) || onCentre(r)) continue;
        start.Set(n, pos);
        l.cars.push_back(c);
    }
    // A centre a car now holds is no longer kept free.
    std::erase_if(centres, [&](const CellRect& c) { return carAt(c) >= 0; });
}

LaneLayout LayoutSearch::RandomLayout(const LayoutGoal& goal, BoardState* startOut) {
    LaneLayout l;
    const glm::ivec2 size = goal.sizes[rng_.Below(static_cast<uint32_t>(goal.sizes.size()))];
    l.width = size.x;
    l.height = size.y;
    l.closed = goal.closed;
    BoardState start;
    std::vector<CellRect> centres;  // the rings' free cells, kept free
    const int rings = rng_.Range(goal.minRings, goal.maxRings);
    const bool chained = l.width >= 7 && l.height >= 7 && rng_.Chance(goal.chainShare);
    PlantRings(l, start, centres, rings, chained);
    const int stoppers = rng_.Range(goal.minStoppers, goal.maxStoppers);
    for (int i = 0; i < stoppers * 3 && static_cast<int>(l.stoppers.size()) < stoppers; ++i) {
        auto s = RandomStopper(l, &start);
        if (s && std::none_of(centres.begin(), centres.end(),
                              [&](const CellRect& c) { return c.Overlaps(s->cells); }))
            l.stoppers.push_back(*s);
    }
    const int cars = std::max(static_cast<int>(l.cars.size()), rng_.Range(goal.minCars, goal.maxCars));
    for (int i = 0; i < cars * 4 && static_cast<int>(l.cars.size()) < cars; ++i) {
        int pos = 0;
        auto c = PlaceCar(l, start, PickCarKind(goal, l), -1, pos);
        if (!c) continue;
        l.cars.push_back(*c);
        const CellRect r = l.CarCells(static_cast<int>(l.cars.size()) - 1, pos);
        if (std::any_of(centres.begin(), centres.end(), [&](const CellRect& x) { return x.Overlaps(r); })) {
            l.cars.pop_back();
            continue;
        }
        start.Set(static_cast<int>(l.cars.size()) - 1, pos);
    }
    if (startOut) *startOut = start;
    return l;
}

bool LayoutSearch::Grow(LaneLayout& l, BoardState& start, const LayoutGoal& goal) {
    bool wider = false, taller = false;
    for (const glm::ivec2 s : goal.sizes) {
        wider |= s.x > l.width && s.y >= l.height;
        taller |= s.x >= l.width && s.y > l.height;
    }
    // A closed rim would stop cars a cell further out: the puzzle would change.
    if ((!wider && !taller) || l.closed != 0) return false;
    const bool column = wider && (!taller || rng_.Chance(0.5));
    (column ? l.width : l.height) += 1;
    if (rng_.Chance(0.5)) return true;  // the new line at the right or bottom: nothing moves
    // The new line at the left or top: everything moves one cell over.
    for (size_t i = 0; i < l.cars.size(); ++i) {
        LaneCar& c = l.cars[i];
        if (c.AlongX() == column) {
            const int pos = start.Get(static_cast<int>(i));
            if (pos != BoardState::GONE) start.Set(static_cast<int>(i), pos + 1);
        } else {
            c.lane0 += 1;
        }
    }
    for (LayoutStopper& s : l.stoppers) {
        const glm::ivec2 d = column ? glm::ivec2{1, 0} : glm::ivec2{0, 1};
        s.cells = {s.cells.x0 + d.x, s.cells.y0 + d.y, s.cells.x1 + d.x, s.cells.y1 + d.y};
    }
    return true;
}

LaneLayout LayoutSearch::Mutate(const LaneLayout& in, BoardState& start, const LayoutGoal& goal) {
    LaneLayout l = in;
    const int nCars = static_cast<int>(l.cars.size());
    const int nStop = static_cast<int>(l.stoppers.size());
    if (goal.growShare > 0 && rng_.Unit() < goal.growShare && Grow(l, start, goal)) return l;
    double op = rng_.Unit();
    if (op < 0.15 && nCars > 0) {
        // A stopper right at one end of a car: a car capped at one end and blocked by another
        // at the other is the seed of a move aside.
        const int i = static_cast<int>(rng_.Below(static_cast<uint32_t>(nCars)));
        const LaneCar& c = l.cars[static_cast<size_t>(i)];
        const int pos = start.Get(i);
        const int end = rng_.Chance(0.5) ? pos - 1 : pos + c.Length();
        const int lane = c.lane0 + static_cast<int>(rng_.Below(static_cast<uint32_t>(c.Lanes())));
        const CellRect cap = c.AlongX() ? CellRect{end, lane, end + 1, lane + 1}
                                        : CellRect{lane, end, lane + 1, end + 1};
        if (cap.Inside(l.width, l.height) && !Taken(l, &start, cap, -1, -1)) {
            const LayoutStopper cone{rng_.Chance(0.5) ? 0 : 1, {1, 1}, cap, 0};
            if (nStop < goal.maxStoppers) {
                l.stoppers.push_back(cone);
            } else {
                l.stoppers[rng_.Below(static_cast<uint32_t>(nStop))] = cone;
            }
        }
        return l;
    }
    if (op < 0.45 && nCars > 0) {
        // A small step: a car one lane over, or turned about one of its end cells.
        const int i = static_cast<int>(rng_.Below(static_cast<uint32_t>(nCars)));
        LaneCar c = l.cars[static_cast<size_t>(i)];
        const CellRect old = l.CarCells(i, start.Get(i));
        int pos = start.Get(i);
        if (rng_.Chance(0.5)) {
            c.lane0 += rng_.Chance(0.5) ? 1 : -1;
        } else {
            // Turned: the new lane passes through one end cell of the old cells.
            const bool alongX = !c.AlongX();
            c.angle = alongX ? (rng_.Chance(0.5) ? 90 : 270) : (rng_.Chance(0.5) ? 0 : 180);
            const glm::ivec2 end = rng_.Chance(0.5) ? glm::ivec2{old.x0, old.y0}
                                                    : glm::ivec2{old.x1 - 1, old.y1 - 1};
            c.lane0 = alongX ? end.y : end.x;
            const int along = alongX ? end.x : end.y;
            pos = rng_.Chance(0.5) ? along : along - c.Length() + 1;
        }
        LaneLayout probe = l;
        probe.cars[static_cast<size_t>(i)] = c;
        const int across = c.AlongX() ? l.height : l.width;
        if (c.lane0 >= 0 && c.lane0 + c.Lanes() <= across && pos >= 0 &&
            pos + c.Length() <= probe.Extent(i) && probe.Fits() &&
            !Taken(probe, &start, probe.CarCells(i, pos), i, -1)) {
            l = std::move(probe);
            start.Set(i, pos);
        }
        return l;
    }
    op = 0.45 + 0.55 * rng_.Unit();
    if (op < 0.6 && nCars > 0) {
        // A car elsewhere (any lane, either way), now and then of another kind.
        const int i = static_cast<int>(rng_.Below(static_cast<uint32_t>(nCars)));
        const int kind = rng_.Chance(0.2) ? PickCarKind(goal, l) : l.cars[static_cast<size_t>(i)].kind;
        int pos = 0;
        if (auto c = PlaceCar(l, start, kind, i, pos)) {
            l.cars[static_cast<size_t>(i)] = *c;
            start.Set(i, pos);
        }
    } else if (op < 0.72) {
        if (nCars < goal.maxCars && (nCars <= goal.minCars || rng_.Chance(0.5))) {
            int pos = 0;
            if (auto c = PlaceCar(l, start, PickCarKind(goal, l), -1, pos)) {
                start.Set(nCars, pos);
                l.cars.push_back(*c);
            }
        } else if (nCars > goal.minCars) {
            const int i = static_cast<int>(rng_.Below(static_cast<uint32_t>(nCars)));
            l.cars.erase(l.cars.begin() + i);
            for (int k = i; k + 1 < nCars; ++k) start.Set(k, start.Get(k + 1));
            start.Set(nCars - 1, 0);
        }
    } else if (op < 0.82 && nStop > 0) {
        const int i = static_cast<int>(rng_.Below(static_cast<uint32_t>(nStop)));
        if (auto s = RandomStopper(l, &start, i)) l.stoppers[static_cast<size_t>(i)] = *s;
    } else if (op < 0.92 && nStop > 0) {
        // One cell over: a small shift of a stopper changes which cars it caps.
        const int i = static_cast<int>(rng_.Below(static_cast<uint32_t>(nStop)));
        LayoutStopper& s = l.stoppers[static_cast<size_t>(i)];
        const int dx = rng_.Range(-1, 1), dy = dx == 0 ? (rng_.Chance(0.5) ? 1 : -1) : 0;
        const CellRect moved{s.cells.x0 + dx, s.cells.y0 + dy, s.cells.x1 + dx, s.cells.y1 + dy};
        if (moved.Inside(l.width, l.height) && !Taken(l, &start, moved, -1, i)) s.cells = moved;
    } else {
        if (nStop < goal.maxStoppers && (nStop <= goal.minStoppers || rng_.Chance(0.5))) {
            if (auto s = RandomStopper(l, &start)) l.stoppers.push_back(*s);
        } else if (nStop > goal.minStoppers) {
            l.stoppers.erase(l.stoppers.begin() + rng_.Below(static_cast<uint32_t>(nStop)));
        }
    }
    return l;
}

std::optional<LayoutPuzzle> LayoutSearch::Judge(const LaneLayout& layout, int minCars) {
    if (!layout.Fits() || !solver_.Run(layout)) return std::nullopt;
    std::vector<BoardState> deepest, near;
    const int need = std::max({1, minCars, static_cast<int>(layout.cars.size()) - maxMissing_});
    const int reps = solver_.DeepestRepositioning(need, &deepest, &near);
    if (reps < 0) return std::nullopt;
    (void)solver_.Deepest();  // the mean over full states
    LayoutPuzzle p;
    p.layoutDepth = reps;
    p.states = solver_.States();
    p.meanRepositioning = solver_.MeanFullRepositioning();
    // Of the deepest states (then those one short), one whose line offers a trap early; a few
    // looked at, picked at random so that one layout's relatives do not all open the same way.
    // The deepest state itself can offer no trap at the start but a dead end (any other would
    // lead to a deeper state), so the trap is looked for along the line. The cars gone in it
    // are left out of the puzzle.
    auto puzzleOf = [&](const BoardState& s, LaneLayout& sub, BoardState& subStart,
                        std::vector<int>& carOf) {
        sub = layout;
        sub.cars.clear();
        carOf.clear();
        subStart = {};
        for (size_t c = 0; c < layout.cars.size(); ++c) {
            if (s.Get(static_cast<int>(c)) == BoardState::GONE) continue;
            subStart.Set(static_cast<int>(sub.cars.size()), s.Get(static_cast<int>(c)));
            sub.cars.push_back(layout.cars[c]);
            carOf.push_back(static_cast<int>(c));
        }
    };
    try {
        LaneLayout sub;
        BoardState subStart;
        std::vector<int> carOf;
        bool found = false;
        int depth = reps;
        for (auto* states : {&deepest, &near}) {
            if (found || states->empty()) {
                --depth;
                continue;
            }
            // The fullest states first (a fuller park at equal depth; breadth first meets the
            // emptier ones first), each count from a random place in its run.
            std::vector<BoardState>& list = *states;
            const size_t offset = rng_.Below(static_cast<uint32_t>(list.size()));
            std::rotate(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(offset), list.end());
            auto present = [&](const BoardState& b) {
                int n = 0;
                for (size_t c = 0; c < layout.cars.size(); ++c) n += b.Get(static_cast<int>(c)) != BoardState::GONE;
                return n;
            };
            std::stable_sort(list.begin(), list.end(), [&](const BoardState& a, const BoardState& b) {
                return present(a) > present(b);
            });
            for (size_t k = 0; k < std::min<size_t>(list.size(), 16) && !found; ++k) {
                puzzleOf(list[k], sub, subStart, carOf);
                const Board board = sub.ToBoard(subStart);
                const int trapAt = solver_.FirstTrapOnLine(board, subStart, carOf);
                if (trapAt >= 0 || (k == 0 && depth == reps)) {
                    p.layout = sub;
                    p.start = subStart;
                    p.repositioning = depth;
                    p.trapAt = trapAt;
                    p.trapsAtStart = solver_.Traps(board, subStart, carOf);
                    found = trapAt >= 0;
                }
            }
            --depth;
        }
        p.fewest = p.repositioning + static_cast<int>(p.layout.cars.size());
        // Cars shut in at both ends at the start: what depth grows from while there is none.
        Board::Occupancy blocked;
        const Board b = p.layout.ToBoard(p.start);
        b.Fill(p.start, blocked, nullptr);
        int boxed = 0;
        for (int i = 0; i < b.CarCount(); ++i) {
            bool out = false;
            for (int dir : {1, -1})
                out |= b.SlideIn(blocked, i, p.start.Get(i), dir).kind == Board::SlideKind::Exit;
            boxed += !out;
        }
        p.boxedShare = static_cast<double>(boxed) / std::max(1, b.CarCount());
    } catch (const BoardError&) {
        return std::nullopt;
    }
    return p;
}

void LayoutSearch::Run(const LayoutGoal& goal,
                       const std::function<void(const LayoutPuzzle&)>& keep) {
    SetMaxStates(goal.maxStates);
    SetMaxMissing(goal.maxMissing);
    uint64_t family = seed_ * 100'000;
    std::optional<LayoutPuzzle> current;
    double best = -1e9;
    int sinceBest = 0;
    std::map<int, int> keptAtDepth;  // this run's keeps per repositioning count
    // The best layouts of the runs so far: most fresh runs start from one of them, shaken a
    // little, so the search keeps working where depth was found.
    std::vector<LayoutPuzzle> elite = startingPoints_;
    std::optional<LayoutPuzzle> runBest;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(goal.seconds);
    for (int it = 0; it < goal.iterations; ++it) {
        if (goal.seconds > 0 && it % 64 == 0 && std::chrono::steady_clock::now() > until) break;
        if (!current || sinceBest > goal.restartAfter) {
            if (runBest) {
                elite.push_back(*runBest);
                std::stable_sort(elite.begin(), elite.end(), [&](const auto& a, const auto& b) {
                    return Value(a, goal.carWeight) > Value(b, goal.carWeight);
                });
                if (elite.size() > 12) elite.pop_back();
                runBest.reset();
            }
            current.reset();
            if (!elite.empty() && rng_.Chance(0.6)) {
                LayoutPuzzle from = elite[rng_.Below(static_cast<uint32_t>(elite.size()))];
                for (int shake = 0; shake < 4; ++shake) {
                    BoardState start = from.start;
                    if (auto moved = Judge(Mutate(from.layout, start, goal), goal.minCars)) from = *moved;
                }
                current = from;
            }
            for (int t = 0; t < 50 && !current; ++t) current = Judge(RandomLayout(goal), goal.minCars);
            if (current) current->family = family + 1;
            if (!current) continue;
            ++family;
            best = Value(*current, goal.carWeight);
            runBest = current;
            sinceBest = 0;
            keptAtDepth.clear();
        }
        BoardState start = current->start;
        std::optional<LayoutPuzzle> next = Judge(Mutate(current->layout, start, goal), goal.minCars);
        ++tally_.judged;
        if (!next) {
            ++tally_.dropped;
            ++sinceBest;
            continue;
        }
        next->family = family;
        tally_.deepest = std::max(tally_.deepest, next->repositioning);
        const double t = goal.temperature * (1.0 - 0.9 * sinceBest / (goal.restartAfter + 1.0));
        const double delta = Value(*next, goal.carWeight) - Value(*current, goal.carWeight);
        if (delta >= 0 || rng_.Unit() < std::exp(delta / std::max(0.05, t))) current = next;
        if (Value(*current, goal.carWeight) > best) {
            best = Value(*current, goal.carWeight);
            runBest = current;
            sinceBest = 0;
        } else {
            ++sinceBest;
        }
        // A few of each depth per run: the run's relatives are alike.
        int& kept = keptAtDepth[next->repositioning];
        if (next->repositioning >= goal.keepFrom && (next->trapAt >= 0 ? kept < 3 : kept == 0)) {
            ++kept;
            keep(*next);
        }
    }
}

}  // namespace levels
