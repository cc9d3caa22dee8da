/*
 * Finds a pedestrian walk by trial: draw a short random path, drop it if it touches an occupied
 * cell, then solve the level with the walk added. The free-cell test comes first, so the solver
 * runs only on walks that pass it. A solved candidate must still keep the swipe count, leave fair
 * gaps and be crossed by the solver's line. The first copy to pass is returned and the input level
 * stays unchanged.
 */
#include "tools/levels/WalkPlanter.h"

#include "tools/levels/Validator.h"

namespace levels {

std::optional<Level> WalkPlanter::Plant(const LevelDatabase& db, const Level& level, int fewest,
                                        Rng& rng, int tries) {
    const int W = level.size.x, H = level.size.y;
    Board plain = Board::FromLevel(level);
    Board::Occupancy taken;
    plain.Fill(plain.Start(), taken, nullptr);
    auto free = [&](const CellRect& r) {
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                // Each row is a bit mask with bit x for column x; the rectangle's x1 and y1 are
                // exclusive.
                if (taken.rows[static_cast<size_t>(y)] & (1u << x)) return false;
            }
        }
        return true;
    };
    for (int t = 0; t < tries; ++t) {
        // One straight run of 3-5 cells, sometimes with a corner.
        const bool horizontal = rng.Chance(0.5);
        const int span = horizontal ? W : H;
        const int len = rng.Range(3, std::min(5, span));
        const int lane = rng.Range(0, (horizontal ? H : W) - 1);
        const int from = rng.Range(0, span - len);
        glm::ivec2 a = horizontal ? glm::ivec2{from, lane} : glm::ivec2{lane, from};
        glm::ivec2 b = horizontal ? glm::ivec2{from + len - 1, lane} : glm::ivec2{lane, from + len - 1};
        if (rng.Chance(0.5)) std::swap(a, b);
        std::vector<glm::ivec2> walk{a, b};
        if (rng.Chance(0.4)) {
            const int sign = rng.Chance(0.5) ? 1 : -1;
            const int len2 = rng.Range(2, 3);
            const glm::ivec2 d = b + (horizontal ? glm::ivec2{0, sign * len2} : glm::ivec2{sign * len2, 0});
            // A corner that would leave the board is dropped and the walk stays straight. From b =
            // (4,2) on a horizontal run, sign -1 and len2 2 give d = (4,0).
            if (d.x >= 0 && d.y >= 0 && d.x < W && d.y < H) walk.push_back(d);
        }
        bool clear = true;
        for (size_t i = 0; i + 1 < walk.size() && clear; ++i)
            clear = free(CellRect::Spanning(walk[i], walk[i + 1]));
        if (!clear) continue;
        Level with = level;
        with.wayPoints = walk;
        with.obstacles.push_back({db.GetObstacle(LevelDatabase::PEDESTRIAN_MARKER), walk[0], 0});
        Board board = Board::FromLevel(with);
        SolveOptions options;
        options.maxStates = maxStates_;
        const SolveResult r = solver_.Solve(board, options);
        // A search that ends without a solution, whatever the reason, rejects the walk too.
        if (r.status != SolveStatus::Solved || r.fewestSwipes != fewest) continue;
        if (!Validator::CheckWalkWindows(board, walk, r.moves).empty()) continue;
        bool crossed = false;
        BoardState s = board.Start();
        // Replays the solution from the start; the swept cells must be read before Apply, since
        // they depend on the state the move starts from.
        for (const Move& m : r.moves) {
            const std::optional<CellRect> swept = board.Swept(s, m);
            for (const CellRect& run : board.WalkRuns()) crossed |= swept && swept->Overlaps(run);
            board.Apply(s, m);
        }
        if (crossed) return with;
    }
    return std::nullopt;
}

}  // namespace levels
