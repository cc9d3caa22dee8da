/*
 * Makes random car-park levels and measures them with the solver. Build fills one occupancy grid
 * in a fixed order (locked corners, walking path, obstacles, cars, gates), so each stage only gets
 * the cells the earlier ones left. Generate repeats Build until Grade accepts a level, then lets
 * Harden slide cars to make it harder. ReplaceWalk draws a new path for an existing level and
 * grades it again. The random choices share one generator, so adding, removing or reordering a
 * draw changes what follows for the same seed.
 */
#include "tools/levels/Generator.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/model/GridPlacement.h"
#include "tools/levels/RingTemplate.h"

namespace levels {
namespace {

// Catalogue index of the obstacle that stands on the first point of a walking path. It is not a
// wall: its cell is only reserved in the grid, and Build leaves it out of the static pieces.
constexpr int MARKER = 9;
// Missing from STATIC_KINDS, like MARKER, so the random obstacle loop cannot draw it; the last
// placing loop of Build adds these by its own rule.
constexpr int GATE = 7;
// Static obstacle kinds with their weights (small pieces more often).
constexpr std::array<std::pair<int, int>, 8> STATIC_KINDS = {
    {{0, 4}, {1, 4}, {2, 3}, {3, 1}, {4, 2}, {5, 1}, {6, 1}, {8, 1}}};

// Rows have a fixed stride of 16 whatever the board's width, so neither w nor h may exceed 16.
struct Grid {
    int w = 0, h = 0;
    std::array<uint8_t, 16 * 16> cell{};  // 0 free, 1 piece, 2 reserved (walking path)

    // Rectangles are half-open: {2, 3, 4, 4} covers the cells (2, 3) and (3, 3). The bounds test
    // comes first because the loop indexes the array without checks.
    bool Free(const CellRect& r) const {
        if (!r.Inside(w, h)) return false;
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                if (cell[static_cast<size_t>(y * 16 + x)] != 0) return false;
            }
        }
        return true;
    }
    // Does not check bounds, so the rectangle must already be known to lie on the board.
    void Set(const CellRect& r, uint8_t v) {
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) cell[static_cast<size_t>(y * 16 + x)] = v;
        }
    }
    // Reserved cells do not count here, though Free refuses them: no piece may be placed on the
    // walking path, but a car's way out may cross it.
    bool Blocked(int x, int y) const { return cell[static_cast<size_t>(y * 16 + x)] == 1; }
};

// A locked corner in a 6x6 box: B upright under a cone, M across B's row, A across B's way
// down, L upright under M; each is boxed in by a cone or by the next one. Only A can move
// (or M, to the left), which opens the chain; then all four leave.
struct LockedCorner {
    // The ring of the search's template: B, M, A, L.
    static constexpr const std::array<glm::ivec2, 4>& CONES = RING_CONES;
    static constexpr const std::array<CellRect, 4>& CARS = RING_CARS;
    static constexpr int SHIFTED = 2;  // A, which ends here after its shift:
    static constexpr CellRect A_SHIFTED{2, 3, 4, 4};
};

// Cars along x get 90 or 270, the others 0 or 180. With probability `turned` the angle is written
// one full turn lower, so 270 becomes -90 and 180 becomes -180; 0 stays as it is.
int PickAngle(Rng& rng, bool alongX, double turned) {
    const bool forward = rng.Chance(0.5);
    int a = alongX ? (forward ? 90 : 270) : (forward ? 0 : 180);
    // Negative spellings of the same turn occur in authored data; keep the corrections honest.
    if (a != 0 && rng.Chance(turned)) a -= 360;
    return a;
}

// A walking path on free cells: one straight run of 3-6 cells, sometimes with a corner.
std::optional<std::vector<glm::ivec2>> RandomWalk(Rng& rng, const Grid& g, int attempts) {
    const int W = g.w, H = g.h;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const bool horizontal = rng.Chance(0.5);
        const int span = horizontal ? W : H;
        // Keeps the range of the next draw valid: a span of 2 would ask for a length from 3 to 2.
        if (span < 3) break;
        const int len = rng.Range(3, std::min(6, span));
        const int lane = rng.Range(0, (horizontal ? H : W) - 1);
        const int from = rng.Range(0, span - len);
        glm::ivec2 a = horizontal ? glm::ivec2{from, lane} : glm::ivec2{lane, from};
        // Both ends are inclusive cells: from = 2 with len = 4 covers 2 to 5, hence the -1.
        glm::ivec2 b =
            horizontal ? glm::ivec2{from + len - 1, lane} : glm::ivec2{lane, from + len - 1};
        // The order of the points is the direction of the walk. The swap lets it start at either
        // end, and a corner then continues from whichever end is last.
        if (rng.Chance(0.5)) std::swap(a, b);
        std::vector<glm::ivec2> points{a, b};
        // Sometimes a corner: a second run across the first.
        if (rng.Chance(0.4)) {
            const int len2 = rng.Range(2, 4);
            const int sign = rng.Chance(0.5) ? 1 : -1;
            glm::ivec2 c =
                b + (horizontal ? glm::ivec2{0, sign * len2} : glm::ivec2{sign * len2, 0});
            // A corner that would leave the board is dropped and the straight run is still tried
            // alone.
            if (c.x >= 0 && c.y >= 0 && c.x < W && c.y < H) points.push_back(c);
        }
        bool clear = true;
        // Every run must be wholly free, so one taken cell under either run rejects the whole path
        // and a new one is drawn.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            clear = clear && g.Free(CellRect::Spanning(points[i], points[i + 1]));
        if (clear) return points;
    }
    return std::nullopt;
}

}  // namespace

Generator::Generator(const LevelDatabase& catalogues, uint64_t seed)
    : db_(catalogues), rng_(seed) {}

// Returns nullopt when no walking path fits, when no car kind has weight, or when fewer than
// minCars cars find a place. Getting fewer corners, obstacles or gates than asked is not a
// failure. The result is not yet proven solvable; Grade decides that.
std::optional<Level> Generator::Build(const ShapeOptions& shape) {
    const int W = shape.width, H = shape.height;
    Grid g;
    g.w = W;
    g.h = H;
    Level level;
    level.size = {W, H};
    // The two piece lists below run parallel to this one until the final shuffle, so the newest
    // car is the last entry, which the scoring of candidates relies on.
    std::vector<MovableObjectData> cars;
    std::vector<PlacedPiece> carPieces, shiftedPieces;  // as placed / with the corners opened

    // The 40 tries are shared by all the corners asked for, and a board under 6 cells on a side
    // gets none. On a board 6 wide the only x offset is 0.
    for (int n = 0, tries = 0; n < shape.lockedCorners && W >= 6 && H >= 6 && tries < 40; ++tries) {
        const int turns = rng_.Range(0, 3);
        const bool mirror = rng_.Chance(0.5);
        const glm::ivec2 at{rng_.Range(0, W - 6), rng_.Range(0, H - 6)};
        // The place A shifts into must be free as well, or the corner could never be opened.
        bool free = g.Free(TurnRect(LockedCorner::A_SHIFTED, turns, mirror, at));
        for (const auto& c : LockedCorner::CONES)
            free = free && g.Free(TurnRect({c.x, c.y, c.x + 1, c.y + 1}, turns, mirror, at));
        for (const auto& r : LockedCorner::CARS)
            free = free && g.Free(TurnRect(r, turns, mirror, at));
        if (!free) continue;
        for (const auto& c : LockedCorner::CONES) {
            const CellRect r = TurnRect({c.x, c.y, c.x + 1, c.y + 1}, turns, mirror, at);
            const Obstacle* cone = db_.GetObstacle(rng_.Chance(0.5) ? 0 : 1);
            g.Set(r, 1);
            level.obstacles.push_back({cone, {r.x0, r.y0}, 0});
        }
        const MovableObject* car = db_.GetMovableObject(0);
        for (size_t i = 0; i < LockedCorner::CARS.size(); ++i) {
            const CellRect r = TurnRect(LockedCorner::CARS[i], turns, mirror, at);
            const int angle = PickAngle(rng_, r.Width() > r.Height(), shape.turnedAngles);
            g.Set(r, 1);
            // A level stores an anchor that depends on the piece's size, its angle and the board
            // height, so a rectangle of cells has to be converted before it is stored.
            const glm::ivec2 anchor = GridPlacement::AnchorForCells(car->size, r, angle, H);
            cars.push_back({car, anchor, angle});
            carPieces.push_back({car->size, anchor, angle});
            // Only A differs between the two lists: carPieces has it where it starts,
            // shiftedPieces where it stands once the corner is open.
            if (static_cast<int>(i) == LockedCorner::SHIFTED) {
                const CellRect open = TurnRect(LockedCorner::A_SHIFTED, turns, mirror, at);
                shiftedPieces.push_back(
                    {car->size, GridPlacement::AnchorForCells(car->size, open, angle, H), angle});
            } else {
                shiftedPieces.push_back(carPieces.back());
            }
        }
        // The cell A moves into stays free.
        g.Set(TurnRect({3, 3, 4, 4}, turns, mirror, at), 2);
        ++n;
    }

    // Runs before obstacles and cars are placed, while there is still room for a path; marking its
    // cells 2 then keeps later pieces off it.
    if (shape.pedestrian) {
        const std::optional<std::vector<glm::ivec2>> points = RandomWalk(rng_, g, 60);
        if (!points) return std::nullopt;
        for (size_t i = 0; i + 1 < points->size(); ++i)
            g.Set(CellRect::Spanning((*points)[i], (*points)[i + 1]), 2);
        level.wayPoints = *points;
        level.obstacles.push_back({db_.GetObstacle(MARKER), (*points)[0], 0});
    }

    int staticWeight = 0;
    for (auto [k, wgt] : STATIC_KINDS) staticWeight += wgt;
    for (int n = 0, tries = 0; n < shape.obstacles && tries < 200; ++tries) {
        // Weighted draw: the weights sum to 17, so pick is 0 to 16. A pick of 9 loses 4 for kind 0
        // and 4 for kind 1, and the remaining 1 is below 3, which gives kind 2.
        int pick = rng_.Range(0, staticWeight - 1), kind = 0;
        for (auto [k, wgt] : STATIC_KINDS) {
            if (pick < wgt) {
                kind = k;
                break;
            }
            pick -= wgt;
        }
        const Obstacle* o = db_.GetObstacle(kind);
        // A single obstacle may cover at most a twelfth of the board: on 6x6 that is 3 cells, on
        // 8x8 it is 5.
        if (o->size.x * o->size.y * 12 > W * H) continue;
        const bool alongX = rng_.Chance(0.5);
        const int angle = PickAngle(rng_, alongX, shape.turnedAngles);
        // Placed at the origin only to learn the width and height after turning; the real position
        // is drawn below from what fits.
        const CellRect at0 = GridPlacement::Cells(o->size, {0, 0}, angle, H);
        if (at0.Width() > W || at0.Height() > H) continue;
        const int x0 = rng_.Range(0, W - at0.Width()), y0 = rng_.Range(0, H - at0.Height());
        const CellRect r{x0, y0, x0 + at0.Width(), y0 + at0.Height()};
        if (!g.Free(r)) continue;
        g.Set(r, 1);
        level.obstacles.push_back({o, GridPlacement::AnchorForCells(o->size, r, angle, H), angle});
        ++n;
    }

    // Only kinds the catalogue has are summed, so with weights of zero or more a pick below the
    // sum lands on one of them.
    int kindWeight = 0;
    for (int i = 0; i < db_.MovableObjectsCount() && i < 4; ++i)
        kindWeight += shape.kindWeights[static_cast<size_t>(i)];
    if (kindWeight <= 0) return std::nullopt;
    // The cars of the locked corners already count towards this number; the loop below only fills
    // up the rest.
    const int target = rng_.Range(shape.minCars, shape.maxCars);
    // Each placed car's two ways out (cells up to the edge) and whether they are still open.
    struct Ways {
        CellRect way[2];
        bool open[2];
    };
    // Holds only the cars placed by the loop below. Corner cars are not entered, so blocking their
    // lanes earns a candidate nothing.
    std::vector<Ways> ways;
    // way[0] runs towards the far edge, way[1] towards 0. On a board 8 wide, a car along x at {2,
    // 3, 4, 4} gets {4, 3, 8, 4} and {0, 3, 2, 4}. A car already at the edge has an empty way
    // there, which counts as open.
    auto waysOf = [&](const CellRect& r, bool alongX) {
        Ways w;
        w.way[0] = alongX ? CellRect{r.x1, r.y0, W, r.y1} : CellRect{r.x0, r.y1, r.x1, H};
        w.way[1] = alongX ? CellRect{0, r.y0, r.x0, r.y1} : CellRect{r.x0, 0, r.x1, r.y0};
        for (int d = 0; d < 2; ++d) {
            bool open = true;
            for (int y = w.way[d].y0; y < w.way[d].y1 && open; ++y) {
                for (int x = w.way[d].x0; x < w.way[d].x1 && open; ++x) open = !g.Blocked(x, y);
            }
            w.open[d] = open;
        }
        return w;
    };
    // What the trial boards below treat as walls. Gates are placed after the cars, so the trial
    // boards do not contain them.
    std::vector<PlacedPiece> staticPieces;
    for (const auto& o : level.obstacles) {
        if (o.obstacle->catalogueIndex != MARKER)
            staticPieces.push_back({o.obstacle->size, o.position, o.angle});
    }
    struct Candidate {
        const MovableObject* kind;
        int angle;
        CellRect rect;
        int closes;
        uint32_t tie;
    };
    std::vector<Candidate> candidates;
    // Each pass adds at most one car, and a pass in which no candidate is accepted still uses up a
    // try, so a crowded board ends the loop short of the target.
    for (int tries = 0; static_cast<int>(cars.size()) < target && tries < target * 6; ++tries) {
        // Among a few free spots try first those that close the most open ways of the cars
        // already there: the board then empties in a long chain rather than all at once.
        candidates.clear();
        for (int c = 0; c < 24; ++c) {
            int pick = rng_.Range(0, kindWeight - 1), kind = 0;
            for (int i = 0; i < 4; ++i) {
                const int wgt = shape.kindWeights[static_cast<size_t>(i)];
                if (pick < wgt) {
                    kind = i;
                    break;
                }
                pick -= wgt;
            }
            const MovableObject* k = db_.GetMovableObject(kind);
            if (k == nullptr) continue;
            const bool alongX = rng_.Chance(0.5);
            const int angle = PickAngle(rng_, alongX, shape.turnedAngles);
            const CellRect at0 = GridPlacement::Cells(k->size, {0, 0}, angle, H);
            // A car as long as its lane could never be anywhere else: not a puzzle piece.
            if (alongX ? at0.Width() >= W : at0.Height() >= H) continue;
            if (at0.Width() > W || at0.Height() > H) continue;
            const int x0 = rng_.Range(0, W - at0.Width()), y0 = rng_.Range(0, H - at0.Height());
            const CellRect r{x0, y0, x0 + at0.Width(), y0 + at0.Height()};
            if (!g.Free(r)) continue;
            int closes = 0;
            // Each earlier car can add up to 2, one for each of its ways that is still open and
            // that this spot would cut.
            for (const Ways& w : ways) {
                for (int d = 0; d < 2; ++d) closes += w.open[d] && w.way[d].Overlaps(r);
            }
            candidates.push_back({k, angle, r, closes, rng_.Below(1u << 20)});
        }
        // The random tie value decides between equal candidates, because std::sort promises no
        // order among them.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.closes != b.closes ? a.closes > b.closes : a.tie < b.tie;
        });
        std::optional<Candidate> chosen;
        int chosenScore = -1;
        for (size_t c = 0; c < candidates.size() && c < 6; ++c) {
            const Candidate& cand = candidates[c];
            // The candidate is tried in place: pushed on both lists to build the trial boards,
            // popped at the end of the pass whatever the verdict, and pushed again after the loop
            // if it was chosen.
            carPieces.push_back(
                {cand.kind->size,
                 GridPlacement::AnchorForCells(cand.kind->size, cand.rect, cand.angle, H),
                 cand.angle});
            shiftedPieces.push_back(carPieces.back());
            // Straight exits still empty it once the locked corners are open; now and then keep
            // a board that needs a car moved out of the way, when the solver proves it solvable.
            const Board opened = Board::FromPieces(W, H, shiftedPieces, staticPieces);
            bool keep = opened.IsEmpty(opened.GreedyExits(opened.Start()));
            const Board b = Board::FromPieces(W, H, carPieces, staticPieces);
            // The search has a small budget, and running out of it counts as a refusal, so only
            // boards proven solvable are kept this way.
            if (!keep && rng_.Chance(shape.blockedShare)) {
                keep = solver_.Solvable(b, b.Start(), 20'000) == SolveStatus::Solved;
            }
            if (keep) {
                int score = cand.closes;
                if (shape.lockedCorners > 0) {
                    // Cars that can only leave once a corner is open keep the early choices few.
                    const BoardState rest = b.GreedyExits(b.Start());
                    // The last index is the candidate itself. If it is still there after all
                    // straight exits, it gains 3: one that closes 2 ways and is stuck scores 5,
                    // ahead of a free one that closes 4.
                    score += 3 * (rest.Get(b.CarCount() - 1) != BoardState::GONE);
                    // Counts the cars that get out before any corner is opened. With 8 cars of
                    // which 5 remain, 3 got out; if the limit is 2, the score of -1 rules the
                    // candidate out.
                    if (b.CarCount() - b.Remaining(rest) > shape.freeBeforeCorners) score = -1;
                }
                if (score >= 0 && score > chosenScore) {
                    chosen = cand;
                    chosenScore = score;
                }
            }
            carPieces.pop_back();
            shiftedPieces.pop_back();
            // Without corners the score is just closes, and the candidates are sorted by it, so no
            // later one can beat the first that passes. With corners the bonus can change the
            // order, so all six are compared.
            if (shape.lockedCorners == 0 && chosen) break;
        }
        if (chosen) {
            carPieces.push_back(
                {chosen->kind->size,
                 GridPlacement::AnchorForCells(chosen->kind->size, chosen->rect, chosen->angle, H),
                 chosen->angle});
            shiftedPieces.push_back(carPieces.back());
        }
        if (!chosen) continue;
        g.Set(chosen->rect, 1);
        // Open flags only go from true to false, so a way is rewarded once: a later car across an
        // already closed way gains nothing.
        for (Ways& w : ways) {
            for (int d = 0; d < 2; ++d) w.open[d] = w.open[d] && !w.way[d].Overlaps(chosen->rect);
        }
        ways.push_back(waysOf(chosen->rect, GridPlacement::AlongX(chosen->angle)));
        cars.push_back({chosen->kind, carPieces.back().cell, chosen->angle});
    }
    if (static_cast<int>(cars.size()) < shape.minCars) return std::nullopt;

    for (int n = 0, tries = 0; n < shape.gates && tries < 200; ++tries) {
        // A gate is worth its place only on some car's line.
        const int x = rng_.Range(0, W - 1), y = rng_.Range(0, H - 1);
        if (!g.Free({x, y, x + 1, y + 1})) continue;
        bool onLine = false;
        for (const auto& c : cars) {
            const CellRect r = GridPlacement::Cells(c.movableObject->size, c.position, c.angle, H);
            // A car along x is tied to its rows, any other to its columns, so the gate's cell must
            // fall within that band. Which side of the car it is on does not matter.
            if (GridPlacement::AlongX(c.angle) ? (y >= r.y0 && y < r.y1)
                                               : (x >= r.x0 && x < r.x1)) {
                onLine = true;
            }
        }
        if (!onLine) continue;
        // No trial board contained this gate, so its effect on the solution first shows in Grade.
        g.Set({x, y, x + 1, y + 1}, 1);
        const Obstacle* gate = db_.GetObstacle(GATE);
        const int angle = rng_.Chance(0.5) ? 0 : 90;
        level.obstacles.push_back(
            {gate, GridPlacement::AnchorForCells(gate->size, {x, y, x + 1, y + 1}, angle, H),
             angle});
        ++n;
    }

    // Spawn order must not give the exit order away.
    for (size_t i = cars.size(); i > 1; --i) {
        std::swap(cars[i - 1], cars[rng_.Below(static_cast<uint32_t>(i))]);
    }
    level.movableObjects = std::move(cars);
    return level;
}

// Gives nullopt when the level is unsolvable, when the budget runs out, or when even one first
// move could not be classified, so a returned dead-move count is complete. The solution is written
// only on success.
std::optional<LevelMetrics> Generator::Grade(const Level& level, size_t maxStates,
                                             std::vector<Move>* solution) {
    const Board board = Board::FromLevel(level);
    SolveOptions options;
    options.maxStates = maxStates;
    options.classifyFirstMoves = true;
    const SolveResult r = solver_.Solve(board, options);
    if (r.status != SolveStatus::Solved || r.unknownFirstMoves > 0) return std::nullopt;
    LevelMetrics m;
    m.cars = board.CarCount();
    m.fewestSwipes = r.fewestSwipes;
    m.extraSwipes = r.fewestSwipes - m.cars;
    m.firstMoves = r.firstMoves;
    m.deadFirstMoves = r.deadFirstMoves;
    m.states = r.states;
    m.searchStates = r.searchStates;
    {
        Board::Occupancy blocked;
        const BoardState start = board.Start();
        board.Fill(start, blocked, nullptr);
        for (int i = 0; i < board.CarCount(); ++i) {
            // Either direction will do, and the break counts a car that can leave both ways only
            // once.
            for (int dir : {1, -1}) {
                if (board.SlideIn(blocked, i, start.Get(i), dir).kind == Board::SlideKind::Exit) {
                    ++m.freeAtStart;
                    break;
                }
            }
        }
        // Rounds of simultaneous exits counted from the last swipe that does not take a car out.
        BoardState s = start, afterShifts = start;
        // Replays the solution and remembers the position after the last swipe whose car stays on
        // the board. For exit, shift, exit, exit that is the position after the second swipe; with
        // no shifts at all it is the start.
        for (const Move& mv : r.moves) {
            board.Apply(s, mv);
            if (s.Get(mv.car) != BoardState::GONE) afterShifts = s;
        }
        s = afterShifts;
        while (!board.IsEmpty(s)) {
            std::vector<Move> round;
            // Occupancy is filled once per round, so a car freed by an exit of this round leaves
            // in the next. Three cars queued behind each other in one lane with one way out take 3
            // rounds.
            board.Fill(s, blocked, nullptr);
            for (int i = 0; i < board.CarCount(); ++i) {
                if (s.Get(i) == BoardState::GONE) continue;
                for (int dir : {1, -1}) {
                    if (board.SlideIn(blocked, i, s.Get(i), dir).kind == Board::SlideKind::Exit) {
                        round.push_back({i, dir, GatePhase::Open});
                        break;
                    }
                }
            }
            // Without this, a position where no car can drive straight out would loop forever.
            if (round.empty()) break;
            for (const Move& mv : round) s.Set(mv.car, BoardState::GONE);
            ++m.exitRounds;
        }
    }
    if (solution) *solution = r.moves;
    return m;
}

// A failed build and a failed grading each use up one attempt. Harden's answer is ignored because
// the level is already accepted, hardened or not.
std::optional<GeneratedLevel> Generator::Generate(const ShapeOptions& shape, int attempts) {
    for (int a = 0; a < attempts; ++a) {
        std::optional<Level> level = Build(shape);
        if (!level) continue;
        GeneratedLevel out;
        auto metrics = Grade(*level, shape.maxStates, &out.solution);
        if (!metrics) continue;
        out.level = std::move(*level);
        out.metrics = *metrics;
        Harden(out, shape);
        return out;
    }
    return std::nullopt;
}

// Changes the level only on success; otherwise it keeps its old path and marker. The cells of the
// old path are not marked in the grid, so the new one may reuse them.
std::optional<LevelMetrics> Generator::ReplaceWalk(Level& level, size_t maxStates, int attempts) {
    Grid g;
    g.w = level.size.x;
    g.h = level.size.y;
    std::vector<ObstacleData> kept;
    for (const auto& o : level.obstacles) {
        if (o.obstacle != nullptr && o.obstacle->catalogueIndex == MARKER) continue;
        g.Set(GridPlacement::Cells(o.obstacle->size, o.position, o.angle, g.h), 1);
        kept.push_back(o);
    }
    for (const auto& c : level.movableObjects)
        g.Set(GridPlacement::Cells(c.movableObject->size, c.position, c.angle, g.h), 1);
    for (int a = 0; a < attempts; ++a) {
        const std::optional<std::vector<glm::ivec2>> points = RandomWalk(rng_, g, 60);
        // The grid does not change between attempts, so a search that found no room ends the whole
        // call; the remaining attempts are for paths that fit but fail grading.
        if (!points) return std::nullopt;
        Level candidate = level;
        candidate.obstacles = kept;
        candidate.obstacles.push_back({db_.GetObstacle(MARKER), (*points)[0], 0});
        candidate.wayPoints = *points;
        if (auto metrics = Grade(candidate, maxStates)) {
            level = std::move(candidate);
            return metrics;
        }
    }
    return std::nullopt;
}

// Hill climbing: each try slides one random car along its own lane and keeps the result only if it
// grades harder. Tries stop early once extraSwipes reaches maxExtraSwipes. The level, its metrics
// and its solution are replaced together, so they always match.
bool Generator::Harden(GeneratedLevel& g, const ShapeOptions& shape) {
    bool harder = false;
    const int H = g.level.size.y, W = g.level.size.x;
    // The runs of the walking path, kept apart so that a slide that would park a car on one can be
    // refused before the costly grading.
    std::vector<CellRect> path;
    for (size_t i = 0; i + 1 < g.level.wayPoints.size(); ++i)
        path.push_back(CellRect::Spanning(g.level.wayPoints[i], g.level.wayPoints[i + 1]));
    for (int t = 0; t < shape.hardenTries && g.metrics.extraSwipes < shape.maxExtraSwipes; ++t) {
        if (g.level.movableObjects.empty()) break;
        Level cand = g.level;
        auto& car =
            cand.movableObjects[rng_.Below(static_cast<uint32_t>(cand.movableObjects.size()))];
        const CellRect r =
            GridPlacement::Cells(car.movableObject->size, car.position, car.angle, H);
        const bool alongX = GridPlacement::AlongX(car.angle);
        // The number of cells the car can shift by: a car 3 long on a board 8 wide gives 5, so its
        // start is drawn from 0 to 5. A car that fills its lane has nowhere to go.
        const int span = alongX ? W - r.Width() : H - r.Height();
        if (span <= 0) continue;
        const int to = rng_.Range(0, span);
        const CellRect moved = alongX ? CellRect{to, r.y0, to + r.Width(), r.y1}
                                      : CellRect{r.x0, to, r.x1, to + r.Height()};
        if (moved == r) continue;
        bool onPath = false;
        for (const CellRect& run : path) onPath |= moved.Overlaps(run);
        if (onPath) continue;
        car.position = GridPlacement::AnchorForCells(car.movableObject->size, moved, car.angle, H);
        // Overlap with another piece surfaces as an exception and merely costs this try; the
        // current level is untouched because only the copy was changed.
        try {
            (void)Board::FromLevel(cand);  // overlap check
        } catch (const BoardError&) {
            continue;
        }
        std::vector<Move> solution;
        auto m = Grade(cand, shape.maxStates, &solution);
        if (!m) continue;
        // More extra swipes win outright; on a tie the larger share of dead ends does. The small
        // margin keeps rounding noise from passing as progress.
        const bool better = m->extraSwipes > g.metrics.extraSwipes ||
                            (m->extraSwipes == g.metrics.extraSwipes &&
                             m->DeadEndShare() > g.metrics.DeadEndShare() + 1e-9);
        if (!better) continue;
        g.level = std::move(cand);
        g.metrics = *m;
        g.solution = std::move(solution);
        harder = true;
    }
    return harder;
}

// Two levels with the same key have the same layout. The parts are sorted, so the order of cars
// and obstacles does not matter, while the way points keep their order, so a path walked backwards
// gives another key. A car on {2, 3, 4, 4} of an 8x8 board yields a part beginning c2,3,4,4 after
// the prefix 8x8.
std::string LevelKey(const Level& level) {
    std::vector<std::string> parts;
    for (const auto& c : level.movableObjects) {
        const CellRect r =
            GridPlacement::Cells(c.movableObject->size, c.position, c.angle, level.size.y);
        // Cells and axis direction: -90 and 270 are the same car.
        const glm::vec3 f = GridPlacement::Forward(static_cast<float>(c.angle));
        parts.push_back(fmt::format("c{},{},{},{},{},{}", r.x0, r.y0, r.x1, r.y1, f.x, f.z));
    }
    // The angle is left out, so obstacles of one kind that cover the same cells count as equal
    // however they are turned.
    for (const auto& o : level.obstacles) {
        const CellRect r =
            GridPlacement::Cells(o.obstacle->size, o.position, o.angle, level.size.y);
        parts.push_back(
            fmt::format("o{},{},{},{},{}", o.obstacle->catalogueIndex, r.x0, r.y0, r.x1, r.y1));
    }
    std::sort(parts.begin(), parts.end());
    std::string key = fmt::format("{}x{}", level.size.x, level.size.y);
    for (const auto& p : parts) key += ";" + p;
    for (const auto& w : level.wayPoints) key += fmt::format("|{},{}", w.x, w.y);
    return key;
}

}  // namespace levels
