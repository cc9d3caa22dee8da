#include "tools/levels/Generator.h"

#include <fmt/format.h>

#include <algorithm>

#include "tools/levels/Placement.h"

namespace levels {
namespace {

constexpr int MARKER = 9;
constexpr int GATE = 7;
// Static obstacle kinds with their weights (small pieces more often).
constexpr std::array<std::pair<int, int>, 8> STATIC_KINDS = {
    {{0, 4}, {1, 4}, {2, 3}, {3, 1}, {4, 2}, {5, 1}, {6, 1}, {8, 1}}};

struct Grid {
    int w = 0, h = 0;
    std::array<uint8_t, 16 * 16> cell{};  // 0 free, 1 piece, 2 reserved (walking path)

    bool Free(const CellRect& r) const {
        if (!r.Inside(w, h)) return false;
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                if (cell[static_cast<size_t>(y * 16 + x)] != 0) return false;
            }
        }
        return true;
    }
    void Set(const CellRect& r, uint8_t v) {
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) cell[static_cast<size_t>(y * 16 + x)] = v;
        }
    }
    bool Blocked(int x, int y) const { return cell[static_cast<size_t>(y * 16 + x)] == 1; }
};

int PickAngle(Rng& rng, bool alongX, double turned) {
    const bool forward = rng.Chance(0.5);
    int a = alongX ? (forward ? 90 : 270) : (forward ? 0 : 180);
    // Negative spellings of the same turn occur in authored data; keep the corrections honest.
    if (a != 0 && rng.Chance(turned)) a -= 360;
    return a;
}

// Whether a straight way from r to the edge along the axis is free of pieces (walking path
// cells do not block), in at least one direction; staticOnly: also which way only cars block.
struct WayOut {
    bool clear = false;     // some direction has nothing at all
    bool carsOnly = false;  // some direction is blocked by cars only, not obstacles
};

WayOut CheckWay(const Grid& g, const CellRect& r, bool alongX,
                const std::vector<uint8_t>& isStatic) {
    WayOut out;
    for (int dir : {1, -1}) {
        bool any = false, hard = false;
        if (alongX) {
            for (int y = r.y0; y < r.y1; ++y) {
                for (int x = dir > 0 ? r.x1 : r.x0 - 1; x >= 0 && x < g.w; x += dir) {
                    if (g.Blocked(x, y)) {
                        any = true;
                        hard |= isStatic[static_cast<size_t>(y * 16 + x)] != 0;
                    }
                }
            }
        } else {
            for (int x = r.x0; x < r.x1; ++x) {
                for (int y = dir > 0 ? r.y1 : r.y0 - 1; y >= 0 && y < g.h; y += dir) {
                    if (g.Blocked(x, y)) {
                        any = true;
                        hard |= isStatic[static_cast<size_t>(y * 16 + x)] != 0;
                    }
                }
            }
        }
        out.clear |= !any;
        out.carsOnly |= any && !hard;
    }
    return out;
}

}  // namespace

Generator::Generator(const LevelDatabase& catalogues, uint64_t seed)
    : db_(catalogues), rng_(seed) {}

std::optional<Level> Generator::Build(const ShapeOptions& shape) {
    const int W = shape.width, H = shape.height;
    Grid g;
    g.w = W;
    g.h = H;
    std::vector<uint8_t> isStatic(16 * 16, 0);
    Level level;
    level.size = {W, H};

    if (shape.pedestrian) {
        bool placed = false;
        for (int attempt = 0; attempt < 60 && !placed; ++attempt) {
            const bool horizontal = rng_.Chance(0.5);
            const int span = horizontal ? W : H;
            if (span < 3) break;
            const int len = rng_.Range(3, std::min(6, span));
            const int lane = rng_.Range(0, (horizontal ? H : W) - 1);
            const int from = rng_.Range(0, span - len);
            glm::ivec2 a = horizontal ? glm::ivec2{from, lane} : glm::ivec2{lane, from};
            glm::ivec2 b =
                horizontal ? glm::ivec2{from + len - 1, lane} : glm::ivec2{lane, from + len - 1};
            if (rng_.Chance(0.5)) std::swap(a, b);
            std::vector<glm::ivec2> points{a, b};
            // Sometimes a corner: a second run across the first.
            if (rng_.Chance(0.4)) {
                const int len2 = rng_.Range(2, 4);
                const int sign = rng_.Chance(0.5) ? 1 : -1;
                glm::ivec2 c =
                    b + (horizontal ? glm::ivec2{0, sign * len2} : glm::ivec2{sign * len2, 0});
                if (c.x >= 0 && c.y >= 0 && c.x < W && c.y < H) points.push_back(c);
            }
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const glm::ivec2 p = points[i], q = points[i + 1];
                g.Set({std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x) + 1,
                       std::max(p.y, q.y) + 1},
                      2);
            }
            level.wayPoints = points;
            level.obstacles.push_back({db_.GetObstacle(MARKER), points[0], 0});
            placed = true;
        }
        if (!placed) return std::nullopt;
    }

    int staticWeight = 0;
    for (auto [k, wgt] : STATIC_KINDS) staticWeight += wgt;
    for (int n = 0, tries = 0; n < shape.obstacles && tries < 200; ++tries) {
        int pick = rng_.Range(0, staticWeight - 1), kind = 0;
        for (auto [k, wgt] : STATIC_KINDS) {
            if (pick < wgt) {
                kind = k;
                break;
            }
            pick -= wgt;
        }
        const Obstacle* o = db_.GetObstacle(kind);
        if (o->size.x * o->size.y * 12 > W * H) continue;
        const bool alongX = rng_.Chance(0.5);
        const int angle = PickAngle(rng_, alongX, shape.turnedAngles);
        const CellRect at0 = Placement::Cells(o->size, {0, 0}, angle, H);
        if (at0.Width() > W || at0.Height() > H) continue;
        const int x0 = rng_.Range(0, W - at0.Width()), y0 = rng_.Range(0, H - at0.Height());
        const CellRect r{x0, y0, x0 + at0.Width(), y0 + at0.Height()};
        if (!g.Free(r)) continue;
        g.Set(r, 1);
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) isStatic[static_cast<size_t>(y * 16 + x)] = 1;
        }
        level.obstacles.push_back({o, Placement::AnchorForCells(o->size, r, angle, H), angle});
        ++n;
    }

    int kindWeight = 0;
    for (int i = 0; i < db_.MovableObjectsCount() && i < 4; ++i)
        kindWeight += shape.kindWeights[static_cast<size_t>(i)];
    if (kindWeight <= 0) return std::nullopt;
    const int target = rng_.Range(shape.minCars, shape.maxCars);
    std::vector<MovableObjectData> cars;
    for (int tries = 0; static_cast<int>(cars.size()) < target && tries < target * 80; ++tries) {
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
        const CellRect at0 = Placement::Cells(k->size, {0, 0}, angle, H);
        // A car as long as its lane could never be anywhere else: not a puzzle piece.
        if (at0.Width() >= W && alongX) continue;
        if (at0.Height() >= H && !alongX) continue;
        if (at0.Width() > W || at0.Height() > H) continue;
        const int x0 = rng_.Range(0, W - at0.Width()), y0 = rng_.Range(0, H - at0.Height());
        const CellRect r{x0, y0, x0 + at0.Width(), y0 + at0.Height()};
        if (!g.Free(r)) continue;
        const WayOut way = CheckWay(g, r, alongX, isStatic);
        if (!way.clear && !(way.carsOnly && rng_.Chance(shape.blockedShare))) continue;
        g.Set(r, 1);
        cars.push_back({k, Placement::AnchorForCells(k->size, r, angle, H), angle});
    }
    if (static_cast<int>(cars.size()) < shape.minCars) return std::nullopt;

    for (int n = 0, tries = 0; n < shape.gates && tries < 200; ++tries) {
        // A gate is worth its place only on some car's line.
        const int x = rng_.Range(0, W - 1), y = rng_.Range(0, H - 1);
        if (!g.Free({x, y, x + 1, y + 1})) continue;
        bool onLine = false;
        for (const auto& c : cars) {
            const CellRect r = Placement::Cells(c.movableObject->size, c.position, c.angle, H);
            if (Placement::AlongX(c.angle) ? (y >= r.y0 && y < r.y1) : (x >= r.x0 && x < r.x1)) {
                onLine = true;
            }
        }
        if (!onLine) continue;
        g.Set({x, y, x + 1, y + 1}, 1);
        const Obstacle* gate = db_.GetObstacle(GATE);
        const int angle = rng_.Chance(0.5) ? 0 : 90;
        level.obstacles.push_back(
            {gate, Placement::AnchorForCells(gate->size, {x, y, x + 1, y + 1}, angle, H), angle});
        ++n;
    }

    // Spawn order must not give the exit order away.
    for (size_t i = cars.size(); i > 1; --i) {
        std::swap(cars[i - 1], cars[rng_.Below(static_cast<uint32_t>(i))]);
    }
    level.movableObjects = std::move(cars);
    return level;
}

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
    if (solution) *solution = r.moves;
    return m;
}

std::optional<GeneratedLevel> Generator::Generate(const ShapeOptions& shape, int attempts) {
    for (int a = 0; a < attempts; ++a) {
        std::optional<Level> level = Build(shape);
        if (!level) continue;
        GeneratedLevel out;
        auto metrics = Grade(*level, shape.maxStates, &out.solution);
        if (!metrics) continue;
        out.level = std::move(*level);
        out.metrics = *metrics;
        return out;
    }
    return std::nullopt;
}

std::string LevelKey(const Level& level) {
    std::vector<std::string> parts;
    for (const auto& c : level.movableObjects) {
        const CellRect r =
            Placement::Cells(c.movableObject->size, c.position, c.angle, level.size.y);
        // Cells and axis direction: -90 and 270 are the same car.
        const glm::vec3 f = Placement::Forward(static_cast<float>(c.angle));
        parts.push_back(fmt::format("c{},{},{},{},{},{}", r.x0, r.y0, r.x1, r.y1, f.x, f.z));
    }
    for (const auto& o : level.obstacles) {
        const CellRect r = Placement::Cells(o.obstacle->size, o.position, o.angle, level.size.y);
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
