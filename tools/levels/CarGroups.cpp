#include "tools/levels/CarGroups.h"

#include <bit>

namespace levels {
namespace {

struct Cover {
    std::array<uint32_t, 16> rows{};
};

bool Has(const Cover& c, int x, int y) {
    return (c.rows[static_cast<size_t>(y)] >> x) & 1u;
}

bool Meets(const Cover& c, const CellRect& r) {
    const uint32_t span = ((1u << r.Width()) - 1u) << r.x0;
    for (int y = r.y0; y < r.y1; ++y) {
        if (c.rows[static_cast<size_t>(y)] & span) return true;
    }
    return false;
}

}  // namespace

int CarGroups::Find(const Board& board, const BoardState& s, Masks& groups) {
    const int n = board.CarCount();
    const auto& cars = board.Cars();
    const auto& lanes = board.Lanes();
    Cover gates;
    for (const CellRect& g : board.Gates()) {
        for (int y = g.y0; y < g.y1; ++y)
            for (int x = g.x0; x < g.x1; ++x) gates.rows[static_cast<size_t>(y)] |= 1u << x;
    }
    std::array<uint32_t, BoardState::MAX_CARS> rest{};  // positions a car may stand at
    std::array<Cover, BoardState::MAX_CARS> cover{};    // the cells of those positions
    uint64_t present = 0;
    auto cellsAt = [&](int i, int pos) {
        const BoardCar& c = cars[static_cast<size_t>(i)];
        return c.alongX ? CellRect{pos, c.lane0, pos + c.length, c.lane0 + c.lanes}
                        : CellRect{c.lane0, pos, c.lane0 + c.lanes, pos + c.length};
    };
    auto add = [&](int i, int pos) {
        rest[static_cast<size_t>(i)] |= 1u << pos;
        const CellRect r = cellsAt(i, pos);
        for (int y = r.y0; y < r.y1; ++y)
            cover[static_cast<size_t>(i)].rows[static_cast<size_t>(y)] |=
                ((1u << r.Width()) - 1u) << r.x0;
    };
    for (int i = 0; i < n; ++i) {
        if (s.Get(i) == BoardState::GONE) continue;
        present |= uint64_t{1} << i;
        add(i, s.Get(i));
    }
    // Whether a cell just beyond a car stops it: an obstacle (the lane's end), a gate, or where
    // another car may stand.
    auto stops = [&](int i, int x, int y) {
        if (Has(gates, x, y)) return true;
        for (uint64_t m = present & ~(uint64_t{1} << i); m; m &= m - 1) {
            if (Has(cover[static_cast<size_t>(std::countr_zero(m))], x, y)) return true;
        }
        return false;
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (uint64_t m = present; m; m &= m - 1) {
            const int i = std::countr_zero(m);
            const BoardCar& c = cars[static_cast<size_t>(i)];
            const CellRect& lane = lanes[static_cast<size_t>(i)];
            const int lo = c.alongX ? lane.x0 : lane.y0;
            const int hi = c.alongX ? lane.x1 : lane.y1;
            const int extent = c.alongX ? board.Width() : board.Height();
            // A closed rim stops a car as a stopper would.
            const uint8_t closed = board.ClosedSides();
            const bool highShut = (closed & (c.alongX ? side::RIGHT : side::BOTTOM)) != 0;
            const bool lowShut = (closed & (c.alongX ? side::LEFT : side::TOP)) != 0;
            const uint32_t at = rest[static_cast<size_t>(i)];
            const int first = std::countr_zero(at), last = 31 - std::countl_zero(at);
            // Whether something may stand on the cell `cell` along the axis, in any lane row.
            auto blocked = [&](int cell) {
                if (cell < lo || cell >= hi) return false;
                for (int k = c.lane0; k < c.lane0 + c.lanes; ++k) {
                    if (stops(i, c.alongX ? cell : k, c.alongX ? k : cell)) return true;
                }
                return false;
            };
            for (int p = lo; p + c.length <= hi; ++p) {
                if ((at >> p) & 1u) continue;
                // Driving up the axis it stops at p only from a place below p, and down the
                // axis only from above.
                const bool up = p > first && ((p + c.length == hi && (hi < extent || highShut)) ||
                                              blocked(p + c.length));
                const bool down = p < last && ((p == lo && (lo > 0 || lowShut)) || blocked(p - 1));
                const bool stand = up || down;
                if (stand) {
                    add(i, p);
                    grew = true;
                }
            }
        }
    }
    // Union of the cars that meet, by repeated merging of masks (at most 64 cars).
    std::array<uint64_t, BoardState::MAX_CARS> link{};
    for (uint64_t a = present; a; a &= a - 1) {
        const int i = std::countr_zero(a);
        for (uint64_t b = a & (a - 1); b; b &= b - 1) {
            const int j = std::countr_zero(b);
            if (Meets(cover[static_cast<size_t>(i)], lanes[static_cast<size_t>(j)]) ||
                Meets(cover[static_cast<size_t>(j)], lanes[static_cast<size_t>(i)])) {
                link[static_cast<size_t>(i)] |= uint64_t{1} << j;
                link[static_cast<size_t>(j)] |= uint64_t{1} << i;
            }
        }
    }
    int count = 0;
    uint64_t left = present;
    while (left) {
        uint64_t group = left & (~left + 1), frontier = group;
        while (frontier) {
            const int i = std::countr_zero(frontier);
            frontier &= frontier - 1;
            const uint64_t fresh = link[static_cast<size_t>(i)] & ~group;
            group |= fresh;
            frontier |= fresh;
        }
        groups[static_cast<size_t>(count++)] = group;
        left &= ~group;
    }
    return count;
}

}  // namespace levels
