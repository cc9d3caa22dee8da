/*
 * Builds a table from board state to fewest swipes and answers questions from it. Run turns the
 * layout into lanes and bit masks, then grows the table outward from the empty board, with table_
 * doubling as the queue. distance_ runs parallel to it: entry i belongs to key i. The queries read
 * what the latest Run left, so one must come first. Full translates the states of a board with
 * fewer cars before a lookup.
 */
#include "tools/levels/RetrogradeSolver.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

namespace levels {

// Sets the car's cells in both views, since a car reads only the masks of its own direction. With
// length 2 at pos 3, along is 0b11 << 3 = 24; with one lane at lane0 2, across is 1 << 2 = 4.
void RetrogradeSolver::Mark(Occupancy& o, int car, int pos) const {
    const Lane& l = lanes_[static_cast<size_t>(car)];
    const uint32_t along = ((1u << l.length) - 1u) << pos;
    const uint32_t across = ((1u << l.lanes) - 1u) << l.lane0;
    auto& mine = l.alongX ? o.rows : o.cols;
    auto& other = l.alongX ? o.cols : o.rows;
    for (int k = l.lane0; k < l.lane0 + l.lanes; ++k) mine[k] |= along;
    for (int k = pos; k < pos + l.length; ++k) other[k] |= across;
}

// Merges the lanes the car covers, so a blocker in any one of them counts. The car's own cells are
// included; the caller masks them out.
uint32_t RetrogradeSolver::Line(const Occupancy& o, int car) const {
    const Lane& l = lanes_[static_cast<size_t>(car)];
    const auto& mine = l.alongX ? o.rows : o.cols;
    uint32_t line = 0;
    for (int k = l.lane0; k < l.lane0 + l.lanes; ++k) line |= mine[k];
    return line;
}

bool RetrogradeSolver::Run(const LaneLayout& layout) {
    cars_ = static_cast<int>(layout.cars.size());
    lanes_.clear();
    // One word holds 16 cars, so 17 cars need two. Clearing before the checks below leaves a
    // refused layout with an empty table.
    table_.Reset((cars_ + 15) / 16);
    distance_.clear();
    if (!layout.Fits() || cars_ == 0) return false;
    for (int i = 0; i < cars_; ++i) {
        const LaneCar& c = layout.cars[static_cast<size_t>(i)];
        const bool x = c.AlongX();
        lanes_.push_back({x, c.lane0, c.Lanes(), c.Length(), layout.Extent(i),
                          (layout.closed & (x ? side::LEFT : side::TOP)) != 0,
                          (layout.closed & (x ? side::RIGHT : side::BOTTOM)) != 0});
    }
    static_ = {};
    for (const auto& s : layout.stoppers) {
        for (int y = s.cells.y0; y < s.cells.y1; ++y) {
            for (int x = s.cells.x0; x < s.cells.x1; ++x) {
                static_.rows[y] |= 1u << x;
                static_.cols[x] |= 1u << y;
            }
        }
    }
    BoardState empty;
    for (int i = 0; i < cars_; ++i) empty.Set(i, BoardState::GONE);
    Visit(empty, 0);
    // Breadth first: the table's insertion order is the order of distance.
    for (size_t head = 0; head < table_.Size(); ++head) {
        BoardState s;
        std::copy_n(table_.Key(static_cast<uint32_t>(head)), (cars_ + 15) / 16, s.words.begin());
        const uint8_t next = static_cast<uint8_t>(distance_[head] + 1);
        Occupancy o = static_;
        for (int i = 0; i < cars_; ++i) {
            if (s.Get(i) != BoardState::GONE) Mark(o, i, s.Get(i));
        }
        for (int i = 0; i < cars_; ++i) {
            const Lane& l = lanes_[static_cast<size_t>(i)];
            const int q = s.Get(i);
            const uint32_t body = q == BoardState::GONE ? 0u : ((1u << l.length) - 1u) << q;
            const uint32_t line = Line(o, i) & ~body;  // everything in the way but the car itself
            BoardState p = s;
            if (q == BoardState::GONE) {
                // Back from an exit towards the high edge: every cell from p to that edge free.
                const int high = line == 0 ? 0 : 32 - std::countl_zero(line);  // past the last blocker
                // With extent 6, length 2 and the last blocker in cell 2, high is 3 and the car
                // may have left from 3 or 4.
                if (!l.highShut) {
                    for (int pos = high; pos + l.length <= l.extent; ++pos) {
                        p.Set(i, pos);
                        Visit(p, next);
                    }
                }
                // ... and towards the low edge: every cell below p's end free.
                const int low = line == 0 ? l.extent : std::countr_zero(line);  // first blocker
                // With the first blocker in cell 2, a car of length 2 fits only at 0.
                for (int pos = 0; !l.lowShut && pos + l.length <= std::min(low, l.extent); ++pos) {
                    // The whole lane is free: done above.
                    if (pos >= high && line == 0 && !l.highShut) break;
                    p.Set(i, pos);
                    Visit(p, next);
                }
                continue;
            }
            // Stopped against a blocker (or a closed rim) at the high side: came from any free
            // run below.
            const int end = q + l.length;
            // Each step down takes in one new cell, the one at pos, so testing that bit is enough.
            // A car of length 2 at 3 with a blocker in cell 5 and cells 0 to 2 free came from 2, 1
            // or 0.
            if ((end < l.extent && (line >> end) & 1u) || (end == l.extent && l.highShut)) {
                for (int pos = q - 1; pos >= 0 && !((line >> pos) & 1u); --pos) {
                    p.Set(i, pos);
                    Visit(p, next);
                }
            }
            // Stopped against a blocker (or a closed rim) at the low side: came from any free
            // run above.
            if ((q > 0 && (line >> (q - 1)) & 1u) || (q == 0 && l.lowShut)) {
                // Going up, the newly entered cell is the car's far end instead.
                for (int pos = q + 1; pos + l.length <= l.extent &&
                                      !((line >> (pos + l.length - 1)) & 1u);
                     ++pos) {
                    p.Set(i, pos);
                    Visit(p, next);
                }
            }
        }
        // Checked once a state's predecessors are all in, so the table can end above the cap. A
        // state missing after this return is no longer proved a dead end.
        if (table_.Size() > maxStates_) return false;
    }
    return true;
}

// The first distance wins: states are expanded in order of distance, so a later arrival cannot be
// shorter. Adding to distance_ only on a fresh insert keeps it in step with the table.
void RetrogradeSolver::Visit(const BoardState& s, uint8_t distance) {
    if (table_.Insert(s.words.data()).second) distance_.push_back(distance);
}

int RetrogradeSolver::Distance(const BoardState& s) const {
    const uint32_t i = table_.Find(s.words.data());
    return i == StateTable::NONE ? -1 : distance_[i];
}

// Also works out meanFull_, so call it after Run and before MeanFullRepositioning.
int RetrogradeSolver::Deepest(std::vector<BoardState>* deepest) const {
    int best = -1;
    if (deepest) deepest->clear();
    double sum = 0;
    size_t full = 0;
    for (size_t i = 0; i < table_.Size(); ++i) {
        // Full states lie at distance cars or more.
        if (distance_[i] < cars_) continue;
        BoardState s;
        std::copy_n(table_.Key(static_cast<uint32_t>(i)), (cars_ + 15) / 16, s.words.begin());
        bool all = true;
        for (int c = 0; c < cars_ && all; ++c) all = s.Get(c) != BoardState::GONE;
        if (!all) continue;
        sum += distance_[i] - cars_;
        ++full;
        if (distance_[i] < best) continue;
        if (distance_[i] > best) {
            best = distance_[i];
            if (deepest) deepest->clear();
        }
        if (deepest) deepest->push_back(s);
    }
    meanFull_ = full == 0 ? 0.0 : sum / static_cast<double>(full);
    return best;
}

std::vector<BoardState> RetrogradeSolver::FullStatesAt(int distance, size_t most) const {
    std::vector<BoardState> out;
    for (size_t i = 0; i < table_.Size() && out.size() < most; ++i) {
        if (distance_[i] != distance) continue;
        BoardState s;
        std::copy_n(table_.Key(static_cast<uint32_t>(i)), (cars_ + 15) / 16, s.words.begin());
        bool all = true;
        for (int c = 0; c < cars_ && all; ++c) all = s.Get(c) != BoardState::GONE;
        if (all) out.push_back(s);
    }
    return out;
}

// The first pass finds the greatest excess and the second collects, because the states one short
// of it are not known until the maximum is. A state at distance 7 with 5 cars present counts 2.
int RetrogradeSolver::DeepestRepositioning(int minPresent, std::vector<BoardState>* deepest,
                                           std::vector<BoardState>* nextDeepest) const {
    if (deepest) deepest->clear();
    if (nextDeepest) nextDeepest->clear();
    auto each = [&](auto&& f) {
        for (size_t i = 0; i < table_.Size(); ++i) {
            BoardState s;
            std::copy_n(table_.Key(static_cast<uint32_t>(i)), (cars_ + 15) / 16, s.words.begin());
            int present = 0;
            for (int c = 0; c < cars_; ++c) present += s.Get(c) != BoardState::GONE;
            if (present >= minPresent) f(s, distance_[i] - present);
        }
    };
    int best = -1;
    each([&](const BoardState&, int reps) { best = std::max(best, reps); });
    if (best < 0 || (!deepest && !nextDeepest)) return best;
    each([&](const BoardState& s, int reps) {
        if (reps == best && deepest) deepest->push_back(s);
        if (reps == best - 1 && nextDeepest) nextDeepest->push_back(s);
    });
    return best;
}

// With carOf {2, 5}, the board's car 0 is written to layout car 2 and its car 1 to layout car 5,
// the rest being gone.
BoardState RetrogradeSolver::Full(const BoardState& b, const std::vector<int>& carOf) const {
    if (carOf.empty()) return b;
    BoardState f;
    for (int c = 0; c < cars_; ++c) f.Set(c, BoardState::GONE);
    for (size_t k = 0; k < carOf.size(); ++k) f.Set(carOf[k], b.Get(static_cast<int>(k)));
    return f;
}

int RetrogradeSolver::FirstTrapOnLine(const Board& board, const BoardState& start,
                                      const std::vector<int>& carOf, int positions) const {
    BoardState s = start;
    for (int at = 0; at < positions; ++at) {
        const int here = Distance(Full(s, carOf));
        // 0 is the empty board and -1 a state outside the table; neither has a line to follow.
        if (here <= 0) return -1;
        std::optional<BoardState> onward;
        bool trap = false;
        for (const Move& m : board.Moves(s)) {
            BoardState r = s;
            if (!board.Apply(r, m)) continue;
            const int d = Distance(Full(r, carOf));
            // From distance 5 the best swipe leads to 4, and one that leads to 5 merely wastes a
            // swipe; 6 or more, or no entry, is a trap.
            trap |= d < 0 || d >= here + 1;
            if (!onward && d == here - 1) onward = r;
        }
        if (trap) return at;
        if (!onward) return -1;
        s = *onward;
    }
    return -1;
}

// When s itself is not in the table, here is -1 and every swipe that applies is counted.
int RetrogradeSolver::Traps(const Board& board, const BoardState& s,
                            const std::vector<int>& carOf) const {
    auto full = [&](const BoardState& b) { return Full(b, carOf); };
    const int here = Distance(full(s));
    int traps = 0;
    for (const Move& m : board.Moves(s)) {
        BoardState r = s;
        if (!board.Apply(r, m)) continue;
        const int d = Distance(full(r));
        traps += d < 0 || d >= here + 1;
    }
    return traps;
}

}  // namespace levels
