/*
 * Finds how to empty a board, in the fewest swipes or in any way at all. Search counts only the
 * swipes that leave the car on the board, since every car needs exactly one exit anyway. SolveFrom
 * and Solvable have Split cut the board into groups of cars, work on each group's own board and
 * combine the answers. SolvableWhole tries the fast FindAnyWhole and falls back on Search for
 * proof. The searches share table_ and the arrays indexed beside it, so each one wipes what the
 * one before left there.
 */
#include "tools/levels/Solver.h"

#include <algorithm>
#include <bit>

#include "tools/levels/CarGroups.h"

namespace levels {
namespace {

constexpr uint8_t PROCESSED = 1;
constexpr uint8_t SEED = 2;  // entered its layer by a non-exit swipe (or is the start)

// Bits 0 to 5 hold the car, bit 6 a positive direction and bits 7 and 8 the gate phase, so the car
// must stay below 64. Car 5, direction 1 and gate value 1 pack to 5 + 64 + 128 = 197.
uint16_t Pack(const Move& m) {
    return static_cast<uint16_t>(m.car | (m.direction > 0 ? 64 : 0) |
                                 (static_cast<int>(m.gate) << 7));
}

Move Unpack(uint16_t v) {
    return {v & 63, (v & 64) ? 1 : -1, static_cast<GatePhase>((v >> 7) & 3)};
}

}  // namespace

// Follows parents from index to the root, whose parent is NONE, then appends the swipes to out in
// playing order.
void Solver::Path(uint32_t index, std::vector<Move>& out) const {
    std::vector<Move> rev;
    for (uint32_t i = index; parent_[i] != StateTable::NONE; i = parent_[i]) {
        rev.push_back(Unpack(move_[i]));
    }
    out.insert(out.end(), rev.rbegin(), rev.rend());
}

// Works in layers, w being the number of swipes so far that left the car on the board. Exits stay
// in the layer and stops go to the next, so the first layer that can be emptied gives the minimum.
// Three stops on a board of 8 cars make 11 swipes.
SolveResult Solver::Search(const Board& board, const BoardState& start, size_t maxStates,
                           bool wantPath) {
    SolveResult result;
    result.fewestLeft = board.Remaining(start);
    result.fewestLeft = board.Remaining(start);
    const int words = board.StateWords();
    const int cars = board.CarCount();
    table_.Reset(words);
    parent_.clear();
    move_.clear();
    layer_.clear();
    flags_.clear();
    stack_.clear();
    next_.clear();

    auto add = [&](const BoardState& s, uint32_t parent, uint16_t move, uint16_t layer,
                   uint8_t flags) -> std::pair<uint32_t, bool> {
        auto [idx, inserted] = table_.Insert(s.words.data());
        if (inserted) {
            parent_.push_back(parent);
            move_.push_back(move);
            layer_.push_back(layer);
            flags_.push_back(flags);
        }
        return {idx, inserted};
    };

    add(start, StateTable::NONE, 0, 0, SEED);
    stack_.push_back(0);
    Board::Occupancy open, closed;
    std::vector<Move>& exits = exits_;
    for (uint16_t w = 0;; ++w) {
        while (!stack_.empty()) {
            const uint32_t idx = stack_.back();
            stack_.pop_back();
            // An index can wait in both stack_ and next_ after its layer was lowered; the second
            // time it comes up it is already processed.
            if ((flags_[idx] & PROCESSED) || layer_[idx] != w) continue;
            flags_[idx] |= PROCESSED;
            BoardState s;
            std::copy_n(table_.Key(idx), words, s.words.begin());
            // Only states that open a layer are tried this way: a state reached by an exit has
            // merely lost a car that the run from its seed could drive out too.
            if (flags_[idx] & SEED) {
                exits.clear();
                const BoardState rest = board.GreedyExits(s, &exits);
                result.fewestLeft = std::min(result.fewestLeft, board.Remaining(rest));
                if (board.IsEmpty(rest)) {
                    result.status = SolveStatus::Solved;
                    // w stops plus one exit for every car the start had, including those that left
                    // on the way to this state.
                    result.fewestSwipes = w + board.Remaining(start);
                    if (wantPath) {
                        Path(idx, result.moves);
                        result.moves.insert(result.moves.end(), exits.begin(), exits.end());
                    }
                    result.states = table_.Size();
                    return result;
                }
                if (board.HasFrozenCars(rest)) {
                    result.deadEndSeen = true;
                    continue;
                }
            }
            board.Fill(s, open, board.HasGates() ? &closed : nullptr);
            // A car that meets no other car's lane goes out first: nothing else is worth trying.
            const int only = board.IndependentExit(s, open);
            for (int i = 0; i < cars; ++i) {
                const int pos = s.Get(i);
                if (pos == BoardState::GONE || (only >= 0 && i != only)) continue;
                for (int dir : {1, -1}) {
                    Board::Slide slides[2];
                    GatePhase phases[2];
                    int count = 0;
                    if (board.HasGates()) {
                        const Board::Slide c = board.SlideIn(closed, i, pos, dir);
                        const Board::Slide o = board.SlideIn(open, i, pos, dir);
                        // Where both gate phases give the same slide, one entry with phase Any is
                        // enough. Otherwise each phase gets its own entry, and the move records
                        // which phase it needs.
                        const bool same =
                            c.kind == o.kind && (c.kind != Board::SlideKind::Stop || c.to == o.to);
                        if (same) {
                            slides[count] = c;
                            phases[count++] = GatePhase::Any;
                        } else {
                            slides[count] = c;
                            phases[count++] = GatePhase::Closed;
                            slides[count] = o;
                            phases[count++] = GatePhase::Open;
                        }
                    } else {
                        slides[count] = board.SlideIn(open, i, pos, dir);
                        phases[count++] = GatePhase::Any;
                    }
                    for (int k = 0; k < count; ++k) {
                        const Board::Slide& sl = slides[k];
                        if (sl.kind == Board::SlideKind::Blocked) continue;
                        if (only >= 0 && sl.kind != Board::SlideKind::Exit) continue;
                        BoardState child = s;
                        const uint16_t mv = Pack({i, dir, phases[k]});
                        if (sl.kind == Board::SlideKind::Exit) {
                            child.Set(i, BoardState::GONE);
                            auto [c, inserted] = add(child, idx, mv, w, 0);
                            // Found earlier by a stop and so put in layer w + 1, the state is now
                            // reached by an exit at no extra cost. It moves to this layer with its
                            // new parent, or the line through it would count one stop too many.
                            if (!inserted && !(flags_[c] & PROCESSED) && layer_[c] > w) {
                                // Reached more cheaply: it belongs to this layer after all.
                                layer_[c] = w;
                                parent_[c] = idx;
                                move_[c] = mv;
                                flags_[c] &= static_cast<uint8_t>(~SEED);
                                inserted = true;
                            }
                            if (inserted) stack_.push_back(c);
                        } else {
                            child.Set(i, sl.to);
                            auto [c, inserted] =
                                add(child, idx, mv, static_cast<uint16_t>(w + 1), SEED);
                            if (inserted) next_.push_back(c);
                        }
                    }
                }
            }
            // Tested after a state is expanded, so even a budget of 0 lets the start be tried by
            // straight exits. Running out says nothing about solvability, hence Unknown.
            if (table_.Size() > maxStates) {
                result.status = SolveStatus::Unknown;
                result.states = table_.Size();
                return result;
            }
        }
        if (next_.empty()) {
            result.status = SolveStatus::Unsolvable;
            result.states = table_.Size();
            return result;
        }
        std::swap(stack_, next_);
        next_.clear();
    }
}

// Makes room ahead of time in the buffers the searches share; parts_ and partCars_ are only ever
// enlarged here.
void Solver::Reserve(size_t states) {
    constexpr size_t MOVES = 4 * BoardState::MAX_CARS;  // two ways, two gate phases per car
    table_.Reserve(states, BoardState::WORDS);
    parent_.reserve(states);
    move_.reserve(states);
    layer_.reserve(states);
    flags_.reserve(states);
    stack_.reserve(states);
    next_.reserve(states);
    moves_.reserve(MOVES);
    exits_.reserve(BoardState::MAX_CARS);
    // Room for the yards of a park too: the jam check splits the live board after a swipe.
    constexpr size_t GROUPS = 4;
    if (parts_.size() < GROUPS) parts_.resize(GROUPS);
    if (partCars_.size() < GROUPS) partCars_.resize(GROUPS);
    for (Board& part : parts_) part.Reserve(BoardState::MAX_CARS, 160, 8, 64);
    for (auto& cars : partCars_) cars.reserve(BoardState::MAX_CARS);
}

// searchStates keeps the count of the main search alone, while states also adds the checks of the
// first swipes. Those checks run only with classifyFirstMoves set and reuse table_; the line found
// is already held in result.
SolveResult Solver::SolveFrom(const Board& board, const BoardState& state,
                              const SolveOptions& options) {
    SolveResult result = SearchGroups(board, state, options.maxStates);
    result.searchStates = result.states;
    if (!options.classifyFirstMoves) return result;
    const SolveResult main = result;
    size_t states = result.states;
    for (const Move& m : board.Moves(state)) {
        BoardState s = state;
        board.Apply(s, m);
        ++result.firstMoves;
        // This shortcut needs a solved start; from any other, a way back proves nothing.
        if (main.status == SolveStatus::Solved) {
            // One swipe back to the start proves it solvable without a search.
            bool back = false;
            for (const Move& r : board.Moves(s)) {
                BoardState t = s;
                board.Apply(t, r);
                back = back || t == state;
            }
            if (back) continue;
        }
        const SolveStatus st = Solvable(board, s, options.maxStates);
        states += lastStates_;
        if (st == SolveStatus::Unsolvable) {
            ++result.deadFirstMoves;
            result.deadEndSeen = true;
        } else if (st == SolveStatus::Unknown) {
            ++result.unknownFirstMoves;
        }
    }
    result.states = states;
    return result;
}

SolveResult Solver::Solve(const Board& board, const SolveOptions& options) {
    return SolveFrom(board, board.Start(), options);
}

// Fills parts_ and partCars_ only when there are two groups or more; for 0 or 1 the caller works
// on the whole board. The next Split overwrites them, so nothing called while a caller loops over
// the parts may split again.
int Solver::Split(const Board& board, const BoardState& state) {
    CarGroups::Masks groups;
    const int n = CarGroups::Find(board, state, groups);
    if (n <= 1) return n;
    if (parts_.size() < static_cast<size_t>(n)) parts_.resize(static_cast<size_t>(n));
    if (partCars_.size() < static_cast<size_t>(n)) partCars_.resize(static_cast<size_t>(n));
    for (int g = 0; g < n; ++g) {
        board.PartInto(parts_[static_cast<size_t>(g)], groups[static_cast<size_t>(g)], state);
        auto& cars = partCars_[static_cast<size_t>(g)];
        cars.clear();
        // m &= m - 1 drops the lowest set bit, so the cars come out in rising order: mask 0b10100
        // gives cars 2 and 4.
        for (uint64_t m = groups[static_cast<size_t>(g)]; m; m &= m - 1)
            cars.push_back(std::countr_zero(m));
    }
    return n;
}

// The groups' lines are played one after another and their swipe counts add up. A failed group
// does not end the loop, so states and fewestLeft cover every group.
SolveResult Solver::SearchGroups(const Board& board, const BoardState& start, size_t maxStates) {
    const int n = Split(board, start);
    if (n <= 1) return Search(board, start, maxStates, true);
    SolveResult total;
    total.status = SolveStatus::Solved;
    total.fewestSwipes = 0;
    total.fewestLeft = 0;
    struct Line {
        std::vector<Move> moves;
    };
    std::vector<Line> lines;
    for (int g = 0; g < n; ++g) {
        const Board& part = parts_[static_cast<size_t>(g)];
        // The groups share one budget: with 1000 states allowed and 300 used, the next gets 700.
        // The comparison keeps the unsigned subtraction from wrapping.
        const size_t budget = maxStates > total.states ? maxStates - total.states : 0;
        SolveResult r = Search(part, part.Start(), budget, true);
        total.states += r.states;
        total.deadEndSeen |= r.deadEndSeen;
        total.fewestLeft += r.fewestLeft;
        // Unsolvable outranks Unknown: one group that cannot be emptied settles the whole board,
        // however the others ended.
        if (r.status == SolveStatus::Unsolvable) {
            total.status = SolveStatus::Unsolvable;
        } else if (r.status == SolveStatus::Unknown && total.status == SolveStatus::Solved) {
            total.status = SolveStatus::Unknown;
        }
        if (r.status != SolveStatus::Solved) continue;
        total.fewestSwipes += r.fewestSwipes;
        Line line{std::move(r.moves)};
        for (Move& m : line.moves) m.car = partCars_[static_cast<size_t>(g)][static_cast<size_t>(m.car)];
        lines.push_back(std::move(line));
    }
    if (total.status != SolveStatus::Solved) {
        // moves is still empty here, so the lines of the groups that were solved do not pass for
        // an answer.
        total.fewestSwipes = -1;
        return total;
    }
    for (const Line& line : lines)
        total.moves.insert(total.moves.end(), line.moves.begin(), line.moves.end());
    return total;
}

SolveStatus Solver::Solvable(const Board& board, const BoardState& state, size_t maxStates) {
    // Cheap certain answers first: straight exits empty it, or a boxed-in car remains; then
    // each group apart.
    lastStates_ = 0;
    const BoardState rest = board.GreedyExits(state);
    if (board.IsEmpty(rest)) return SolveStatus::Solved;
    if (board.HasFrozenCars(rest)) return SolveStatus::Unsolvable;
    const int n = Split(board, state);
    if (n <= 1) return SolvableWhole(board, state, maxStates);
    SolveStatus status = SolveStatus::Solved;
    size_t states = 0;
    // Unknown does not end the loop, because a later group may still prove the board unsolvable.
    // Each group gets the full maxStates here, not a share.
    for (int g = 0; g < n && status != SolveStatus::Unsolvable; ++g) {
        const Board& part = parts_[static_cast<size_t>(g)];
        const SolveStatus st = SolvableWhole(part, part.Start(), maxStates);
        states += lastStates_;
        if (st != SolveStatus::Solved) status = st;
    }
    lastStates_ = states;
    return status;
}

SolveStatus Solver::SolvableWhole(const Board& board, const BoardState& state, size_t maxStates) {
    // A quick look for any way out; only a full search can prove that there is none.
    lastStates_ = 0;
    const BoardState rest = board.GreedyExits(state);
    if (board.IsEmpty(rest)) return SolveStatus::Solved;
    if (board.HasFrozenCars(rest)) return SolveStatus::Unsolvable;
    // At most 50,000 states go into the quick try. A false may mean that the cap was hit or that
    // taking exits at once missed the way, so Search decides.
    const bool found = FindAnyWhole(board, state, std::min<size_t>(maxStates, 50'000));
    // Read before Search resets the table, whose new size is then added.
    lastStates_ = table_.Size();
    if (found) return SolveStatus::Solved;
    const SolveStatus status = Search(board, state, maxStates, false).status;
    lastStates_ += table_.Size();
    return status;
}

bool Solver::FindAny(const Board& board, const BoardState& state, size_t maxStates) {
    const int n = Split(board, state);
    if (n <= 1) return FindAnyWhole(board, state, maxStates);
    for (int g = 0; g < n; ++g) {
        const Board& part = parts_[static_cast<size_t>(g)];
        if (!FindAnyWhole(part, part.Start(), maxStates)) return false;
    }
    return true;
}

// Breadth first over states whose straight exits have already been taken, which keeps the table
// small but can lose lines that needed one of those cars as a blocker; false is therefore no
// proof. No parents are kept, so it tells that a way exists but not which.
bool Solver::FindAnyWhole(const Board& board, const BoardState& state, size_t maxStates) {
    table_.Reset(board.StateWords());
    const BoardState start = board.GreedyExits(state);
    if (board.IsEmpty(start)) return true;
    table_.Insert(start.words.data());
    for (size_t head = 0; head < table_.Size() && table_.Size() <= maxStates; ++head) {
        BoardState s;
        std::copy_n(table_.Key(static_cast<uint32_t>(head)), board.StateWords(), s.words.begin());
        board.Moves(s, moves_);
        for (const Move& m : moves_) {
            BoardState c = s;
            board.Apply(c, m);
            c = board.GreedyExits(c);
            if (board.IsEmpty(c)) return true;
            if (table_.Find(c.words.data()) != StateTable::NONE || board.HasFrozenCars(c)) continue;
            table_.Insert(c.words.data());
        }
    }
    return false;
}

// Plain breadth first in which every swipe, exit or stop, costs one and nothing is pruned. It
// fills only parent_ and move_ beside the table, which is all Path needs.
SolveResult Solver::SolvePlain(const Board& board, size_t maxStates) {
    SolveResult result;
    const int words = board.StateWords();
    table_.Reset(words);
    parent_.clear();
    move_.clear();
    const BoardState start = board.Start();
    table_.Insert(start.words.data());
    parent_.push_back(StateTable::NONE);
    move_.push_back(0);
    for (size_t head = 0; head < table_.Size(); ++head) {
        BoardState s;
        std::copy_n(table_.Key(static_cast<uint32_t>(head)), words, s.words.begin());
        // States come up in order of swipes, so the first empty one has the shortest line.
        if (board.IsEmpty(s)) {
            result.status = SolveStatus::Solved;
            Path(static_cast<uint32_t>(head), result.moves);
            result.fewestSwipes = static_cast<int>(result.moves.size());
            result.states = table_.Size();
            return result;
        }
        for (const Move& m : board.Moves(s)) {
            BoardState c = s;
            board.Apply(c, m);
            auto [idx, inserted] = table_.Insert(c.words.data());
            if (inserted) {
                parent_.push_back(static_cast<uint32_t>(head));
                move_.push_back(Pack(m));
            }
        }
        if (table_.Size() > maxStates) {
            result.status = SolveStatus::Unknown;
            result.states = table_.Size();
            return result;
        }
    }
    result.status = SolveStatus::Unsolvable;
    result.states = table_.Size();
    return result;
}

// The solver lives on per thread, so its buffers are reused from call to call and threads do not
// share them. An empty board is solved with no moves and also yields nullopt.
std::optional<Move> NextMove(const Board& board, const BoardState& state, size_t maxStates) {
    thread_local Solver solver;
    SolveOptions options;
    options.maxStates = maxStates;
    SolveResult r = solver.SolveFrom(board, state, options);
    if (r.status != SolveStatus::Solved || r.moves.empty()) return std::nullopt;
    return r.moves.front();
}

std::optional<Move> NextMove(const Board& board) {
    return NextMove(board, board.Start());
}

}  // namespace levels
