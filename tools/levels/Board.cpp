/*
 * Builds the grid model from a level or loose pieces and works out what a swipe does to a state.
 * Rebuild checks and places the pieces, then derives each car's axis, lane and crossing mask; a
 * BoardState holds only the positions that change. A query goes through Fill, which turns a state
 * into bit masks, then SlideIn, which takes the stop or exit from SlideFree and lets MeetsWalk
 * forbid it. HasFrozenCars instead works on its own grid of cell owners. SetWalk and
 * SetClosedSides must come after Rebuild, which clears both.
 */
#include "tools/levels/Board.h"

#include <fmt/format.h>

#include <bit>

namespace levels {
namespace {

// Sets each cell in both masks, so a car along x can read its lane from rows and a car along y
// from cols. The two must stay in step: cell (3, 5) is bit 3 of rows[5] and bit 5 of cols[3].
void Mark(Board::Occupancy& o, const CellRect& r) {
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            o.rows[static_cast<size_t>(y)] |= 1u << x;
            o.cols[static_cast<size_t>(x)] |= 1u << y;
        }
    }
}

bool Hits(const Board::Occupancy& o, const CellRect& r) {
    // One bit per column of r: x0 = 2 and width 3 give 7 << 2, bits 2 to 4. The rectangle must lie
    // inside the grid, as the shift and the row index are not checked here.
    const uint32_t span = ((1u << r.Width()) - 1u) << r.x0;
    for (int y = r.y0; y < r.y1; ++y) {
        if (o.rows[static_cast<size_t>(y)] & span) return true;
    }
    return false;
}

// The cells a car covers between from and to (exclusive) along its own axis.
CellRect OnLane(const BoardCar& c, int from, int to) {
    // Swaps the axes back: from and to are columns for a car along x and rows otherwise, while
    // lane0 and lanes give the extent across.
    return c.alongX ? CellRect{from, c.lane0, to, c.lane0 + c.lanes}
                    : CellRect{c.lane0, from, c.lane0 + c.lanes, to};
}

}  // namespace

Board Board::FromLevel(const Level& level) {
    std::vector<PlacedPiece> cars, obstacles, gates;
    bool pedestrian = false;
    for (const auto& c : level.movableObjects) {
        if (c.movableObject == nullptr) throw BoardError("car without a kind");
        cars.push_back({c.movableObject->size, c.position, c.angle});
    }
    for (const auto& o : level.obstacles) {
        if (o.obstacle == nullptr) throw BoardError("obstacle without a kind");
        // Pedestrian markers are people, not obstacles; only one on way point 0 places one.
        if (o.obstacle->catalogueIndex == 9) {
            pedestrian |= !level.wayPoints.empty() && o.position == level.wayPoints[0];
            continue;
        }
        (o.obstacle->isMoving ? gates : obstacles)
            .push_back({o.obstacle->size, o.position, o.angle});
    }
    Board b = FromPieces(level.size.x, level.size.y, cars, obstacles, gates);
    // The walk goes in last because FromPieces clears it and SetWalk checks the points against the
    // finished board's size.
    if (pedestrian) b.SetWalk(level.wayPoints);
    return b;
}

void Board::SetWalk(const std::vector<glm::ivec2>& wayPoints) {
    walkRuns_.clear();
    walk_ = {};
    for (size_t i = 0; i < wayPoints.size(); ++i) {
        const glm::ivec2 p = wayPoints[i];
        // The first point is paired with itself, so it passes the straight-line test and still
        // gets its grid check and its mark in walk_.
        const glm::ivec2 q = i == 0 ? p : wayPoints[i - 1];
        if (p.x != q.x && p.y != q.y) {
            throw BoardError(
                fmt::format("way point {} ({}, {}) is not in a straight line from ({}, {})", i, p.x,
                            p.y, q.x, q.y));
        }
        const CellRect run = CellRect::Spanning(p, q);
        if (!run.Inside(width_, height_)) {
            throw BoardError(fmt::format("way point {} ({}, {}) is outside the {}x{} grid", i, p.x,
                                         p.y, width_, height_));
        }
        // A path of one point is a pedestrian standing on its cell; otherwise the runs.
        if (i > 0 || wayPoints.size() == 1) walkRuns_.push_back(run);
        // Neighbouring runs share their corner cell; marking it twice is harmless because Mark
        // only sets bits.
        Mark(walk_, run);
    }
}

// Expects a slide that is not Blocked; both callers rule that out first. The result includes the
// cells the car starts on. With length 2, a slide from 5 down to 1 sweeps [1, 7), and an exit
// towards the low end from 5 sweeps [0, 7).
CellRect Board::SweptBy(int car, int pos, int direction, const Slide& slide) const {
    const BoardCar& c = cars_[static_cast<size_t>(car)];
    const int extent = c.alongX ? width_ : height_;
    // The direction is relative to the car's nose; multiplied by forwardSign it becomes a step
    // along the grid coordinate, so a car facing the low end that backs up counts as moving ahead
    // here.
    const bool ahead = direction * c.forwardSign > 0;
    int lo = 0, hi = 0;  // swept cells along the axis, [lo, hi)
    if (slide.kind == SlideKind::Exit) {
        lo = ahead ? pos : 0;
        hi = ahead ? extent : pos + c.length;
    } else {
        lo = std::min(pos, slide.to);
        hi = std::max(pos, slide.to) + c.length;
    }
    return OnLane(c, lo, hi);
}

std::optional<CellRect> Board::Swept(const BoardState& s, const Move& move) const {
    const Slide slide = SlideCar(s, move.car, move.direction, move.gate);
    if (slide.kind == SlideKind::Blocked) return std::nullopt;
    return SweptBy(move.car, s.Get(move.car), move.direction, slide);
}

bool Board::MeetsWalk(int car, int pos, int direction, const Slide& slide) const {
    const BoardCar& c = cars_[static_cast<size_t>(car)];
    // Coming to rest is judged by single cells: one shared with the path is enough. An exit leaves
    // nothing on the board, so only the sweep test below applies to it.
    if (slide.kind == SlideKind::Stop && Hits(walk_, OnLane(c, slide.to, slide.to + c.length))) {
        return true;
    }
    const CellRect swept = SweptBy(car, pos, direction, slide);
    // A run counts only when the sweep covers all of it. A car one lane wide that crosses a
    // three-cell run at right angles covers one of its cells and passes, but a path of a single
    // cell is covered by any sweep over it.
    for (const CellRect& run : walkRuns_) {
        if (swept.Covers(run)) return true;
    }
    return false;
}

Board Board::FromPieces(int width, int height, const std::vector<PlacedPiece>& cars,
                        const std::vector<PlacedPiece>& obstacles,
                        const std::vector<PlacedPiece>& gates, std::vector<int> carIds) {
    Board b;
    b.Rebuild(width, height, cars, obstacles, gates, carIds);
    return b;
}

void Board::Reserve(int cars, int obstacles, int gates, int walkRuns) {
    cars_.reserve(static_cast<size_t>(cars));
    // lanes_ and crossing_ hold one entry per car, so they take their room from the car count.
    lanes_.reserve(static_cast<size_t>(cars));
    crossing_.reserve(static_cast<size_t>(cars));
    obstacles_.reserve(static_cast<size_t>(obstacles));
    gates_.reserve(static_cast<size_t>(gates));
    walkRuns_.reserve(static_cast<size_t>(walkRuns));
}

void Board::Rebuild(int width, int height, const std::vector<PlacedPiece>& cars,
                    const std::vector<PlacedPiece>& obstacles,
                    const std::vector<PlacedPiece>& gates, const std::vector<int>& carIds) {
    // The size and car count checks come before any member changes, so these two errors leave the
    // old board intact, unlike those thrown while pieces are placed.
    if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE) {
        throw BoardError(
            fmt::format("board {}x{} is outside 1x1..{}x{}", width, height, MAX_SIZE, MAX_SIZE));
    }
    if (static_cast<int>(cars.size()) > BoardState::MAX_CARS) {
        throw BoardError(fmt::format("{} cars, at most {}", cars.size(), BoardState::MAX_CARS));
    }
    Board& b = *this;
    b.width_ = width;
    b.height_ = height;
    b.closed_ = 0;
    b.cars_.clear();
    b.obstacles_.clear();
    b.gates_.clear();
    b.walkRuns_.clear();
    b.walk_ = {};
    b.static_ = {};
    b.lanes_.clear();
    // Collects the cells of all pieces placed so far, whatever their type, so that place can
    // refuse any two that share a cell.
    Occupancy all;
    auto place = [&](const PlacedPiece& p, std::string_view what, size_t i) {
        const CellRect r = GridPlacement::Cells(p.size, p.cell, p.angle, height);
        if (!r.Inside(width, height)) {
            throw BoardError(
                fmt::format("{} {} at ({}, {}) angle {} covers columns {}..{}, rows "
                            "{}..{}: outside the {}x{} grid",
                            what, i, p.cell.x, p.cell.y, p.angle, r.x0, r.x1 - 1, r.y0, r.y1 - 1,
                            width, height));
        }
        // Must follow the grid check, because Hits and Mark index 16-entry arrays by row and
        // column without testing the range.
        if (Hits(all, r)) {
            throw BoardError(fmt::format("{} {} at ({}, {}) angle {} overlaps another piece", what,
                                         i, p.cell.x, p.cell.y, p.angle));
        }
        Mark(all, r);
        return r;
    };
    for (size_t i = 0; i < obstacles.size(); ++i) {
        b.obstacles_.push_back(place(obstacles[i], "obstacle", i));
        // Only obstacles go into static_. Gates stay out, so the lanes worked out below run
        // through them and Fill can add them by phase.
        Mark(b.static_, b.obstacles_.back());
    }
    for (size_t i = 0; i < gates.size(); ++i) b.gates_.push_back(place(gates[i], "gate", i));
    for (size_t i = 0; i < cars.size(); ++i) {
        const PlacedPiece& p = cars[i];
        const CellRect r = place(p, "car", i);
        BoardCar c;
        // A carIds list shorter than cars is allowed; the cars past its end take their own index
        // as id.
        c.id = i < carIds.size() ? carIds[i] : static_cast<int>(i);
        c.size = p.size;
        c.angle = p.angle;
        c.alongX = GridPlacement::AlongX(p.angle);
        // Recasts the rectangle in the car's own axes. A car along x on columns 3 to 4 of row 6
        // gets lane0 6, lanes 1, length 2 and start 3.
        c.lane0 = c.alongX ? r.y0 : r.x0;
        c.lanes = c.alongX ? r.Height() : r.Width();
        c.length = c.alongX ? r.Width() : r.Height();
        const glm::vec3 f = GridPlacement::Forward(static_cast<float>(p.angle));
        // World +z is the row above (row - 1).
        c.forwardSign = c.alongX ? (f.x > 0 ? 1 : -1) : (f.z > 0 ? -1 : 1);
        // The start is the lowest cell whichever way the car faces, so it may be the car's nose or
        // its tail.
        c.start = c.alongX ? r.x0 : r.y0;
        // A position is 4 bits beside GONE: the lowest cell a car can take must stay below it.
        if ((c.alongX ? width : height) - c.length >= BoardState::GONE) {
            throw BoardError(fmt::format("car {} is {} cell(s) long: too short for a {}-cell lane",
                                         i, c.length, c.alongX ? width : height));
        }
        b.cars_.push_back(c);
    }
    // A car never passes an obstacle (gates open), so its lane ends at the nearest obstacle on
    // either side of where it starts.
    for (size_t i = 0; i < b.cars_.size(); ++i) {
        const BoardCar& c = b.cars_[i];
        uint32_t line = 0;
        const auto& masks = c.alongX ? b.static_.rows : b.static_.cols;
        // Merges the obstacle masks of all rows or columns the car covers, since an obstacle in
        // any one of them ends the lane for the whole car.
        for (int l = c.lane0; l < c.lane0 + c.lanes; ++l) line |= masks[static_cast<size_t>(l)];
        const int extent = c.alongX ? width : height;
        // Grows from the car's own cells outwards. A car on [4, 6) with obstacles at 1 and 8 gets
        // the lane [2, 8).
        int lo = c.start, hi = c.start + c.length;  // [lo, hi)
        while (lo > 0 && !(line & (1u << (lo - 1)))) --lo;
        while (hi < extent && !(line & (1u << hi))) ++hi;
        b.lanes_.push_back(OnLane(c, lo, hi));
    }
    // Compares lanes pairwise, so it has to wait until lanes_ is filled for all cars.
    b.FindCrossings();
}

void Board::FindCrossings() {
    crossing_.assign(cars_.size(), 0);
    for (size_t i = 0; i < cars_.size(); ++i) {
        for (size_t j = 0; j < cars_.size(); ++j) {
            // The car's own bit stays clear, as a lane would otherwise always meet itself. One
            // 64-bit word is enough because Rebuild limits the cars to MAX_CARS.
            if (i != j && lanes_[i].Overlaps(lanes_[j])) crossing_[i] |= uint64_t{1} << j;
        }
    }
}

// out must be a different board from this one, since its cars are cleared before ours are read.
// The closed sides are copied along with the walk.
void Board::PartInto(Board& out, uint64_t cars, const BoardState& s) const {
    out.width_ = width_;
    out.height_ = height_;
    out.obstacles_ = obstacles_;
    out.gates_ = gates_;
    out.walkRuns_ = walkRuns_;
    out.walk_ = walk_;
    out.static_ = static_;
    out.closed_ = closed_;
    out.cars_.clear();
    out.lanes_.clear();
    for (int i = 0; i < CarCount(); ++i) {
        // Bits in the mask are indices on this board, and the kept cars are numbered afresh in
        // out: a mask of 0b1010 turns cars 1 and 3 into 0 and 1. Their ids still lead back to the
        // level.
        if (!((cars >> i) & 1u) || s.Get(i) == BoardState::GONE) continue;
        BoardCar c = cars_[static_cast<size_t>(i)];
        c.start = s.Get(i);
        out.cars_.push_back(c);
        // Lanes depend on the obstacles and not on the other cars, so they carry over as they are.
        out.lanes_.push_back(lanes_[static_cast<size_t>(i)]);
    }
    // The masks cannot be copied, because their bits name cars by the old indices.
    out.FindCrossings();
}

// blocked must have been filled from the same s. The gates follow whatever the caller put in it:
// masks with closed gates find only exits that need no open gate.
int Board::IndependentExit(const BoardState& s, const Occupancy& blocked) const {
    uint64_t present = 0;
    for (int i = 0; i < CarCount(); ++i) {
        if (s.Get(i) != BoardState::GONE) present |= uint64_t{1} << i;
    }
    for (int i = 0; i < CarCount(); ++i) {
        // Cars that are gone drop out through present, so a car can become independent as those
        // crossing its lane leave.
        if (!(present & (uint64_t{1} << i)) || (crossing_[static_cast<size_t>(i)] & present))
            continue;
        for (int dir : {1, -1}) {
            if (SlideIn(blocked, i, s.Get(i), dir).kind == SlideKind::Exit) return i;
        }
    }
    return -1;
}

BoardState Board::Start() const {
    // Slots past the last car stay 0 rather than GONE. States are compared word by word, so those
    // unused slots must hold the same value in all states of a board.
    BoardState s;
    for (int i = 0; i < CarCount(); ++i) s.Set(i, cars_[static_cast<size_t>(i)].start);
    return s;
}

bool Board::IsEmpty(const BoardState& s) const {
    return Remaining(s) == 0;
}

int Board::Remaining(const BoardState& s) const {
    int n = 0;
    for (int i = 0; i < CarCount(); ++i) n += s.Get(i) != BoardState::GONE;
    return n;
}

// The car must still be there: GONE would be taken as position 15 and give cells off the board.
CellRect Board::CarCells(const BoardState& s, int car) const {
    const BoardCar& c = cars_[static_cast<size_t>(car)];
    const int p = s.Get(car);
    return OnLane(c, p, p + c.length);
}

glm::ivec2 Board::CarAnchor(const BoardState& s, int car) const {
    const BoardCar& c = cars_[static_cast<size_t>(car)];
    return GridPlacement::AnchorForCells(c.size, CarCells(s, car), c.angle, height_);
}

void Board::Fill(const BoardState& s, Occupancy& blocked, Occupancy* closedGates) const {
    blocked = static_;
    for (int i = 0; i < CarCount(); ++i) {
        if (s.Get(i) != BoardState::GONE) Mark(blocked, CarCells(s, i));
    }
    if (closedGates != nullptr) {
        *closedGates = blocked;
        // A gate is open or closed as a whole, so a car on one of its cells keeps all of it
        // unmarked. The test reads blocked, which holds no gates, so one gate cannot influence
        // another.
        for (const auto& g : gates_) {
            // A gate cannot close on a car standing in it.
            if (!Hits(blocked, g)) Mark(*closedGates, g);
        }
    }
}

Board::Slide Board::SlideIn(const Occupancy& blockers, int car, int pos, int direction) const {
    const Slide slide = SlideFree(blockers, car, pos, direction);
    if (slide.kind == SlideKind::Blocked || walkRuns_.empty()) return slide;
    // A slide that the walk forbids becomes Blocked as a whole; it is not cut short at some cell
    // before the path.
    return MeetsWalk(car, pos, direction, slide) ? Slide{SlideKind::Blocked, pos} : slide;
}

// Merges the masks of the car's lanes into one line of bits and looks for the nearest blocker on
// the side it drives to. Only bits beyond the car's end are read, which is why its own cells may
// be set in blockers. The same code serves both axes.
Board::Slide Board::SlideFree(const Occupancy& blockers, int car, int pos, int direction) const {
    const BoardCar& c = cars_[static_cast<size_t>(car)];
    uint32_t line = 0;
    const auto& masks = c.alongX ? blockers.rows : blockers.cols;
    for (int l = c.lane0; l < c.lane0 + c.lanes; ++l) line |= masks[static_cast<size_t>(l)];
    const int extent = c.alongX ? width_ : height_;
    if (direction * c.forwardSign > 0) {
        const int front = pos + c.length;
        // A closed rim blocks like a stopper just past the last cell.
        if (HighShut(c)) line |= 1u << extent;
        // A car against the high rim has front == extent, and the shift must still let the rim bit
        // through so that a closed rim blocks it.
        const uint32_t ahead = front >= extent + 1 ? 0u : (line >> front);
        if (ahead == 0) return {SlideKind::Exit, 0};
        // The lowest set bit is the number of free cells ahead. A car of length 2 at 3 has front
        // 5; a blocker at 8 gives d = 3, so it stops at 6 and covers 6 and 7.
        const int d = std::countr_zero(ahead);
        if (d == 0) return {SlideKind::Blocked, pos};
        return {SlideKind::Stop, pos + d};
    }
    // Keeps the bits below pos, which for pos 0 are none, so a car at an open low rim exits at
    // once.
    const uint32_t behind = line & ((1u << pos) - 1u);
    // The low rim would need a bit at -1, so it cannot be added to the line like the high one. It
    // matters only when no blocker comes first.
    if (behind == 0 && LowShut(c)) return pos == 0 ? Slide{SlideKind::Blocked, pos} : Slide{SlideKind::Stop, 0};
    if (behind == 0) return {SlideKind::Exit, 0};
    // For a car at 6 with its nearest blocker at 2, countl_zero gives 29 and the car stops at 3.
    const int to = 32 - std::countl_zero(behind);  // one past the highest blocked cell
    if (to == pos) return {SlideKind::Blocked, pos};
    return {SlideKind::Stop, to};
}

// A bad index or a car that is gone yields the default Slide, which is Blocked, so callers need no
// check of their own. Any is read as Closed.
Board::Slide Board::SlideCar(const BoardState& s, int car, int direction, GatePhase phase) const {
    if (car < 0 || car >= CarCount() || s.Get(car) == BoardState::GONE) return {};
    Occupancy blocked, closed;
    Fill(s, blocked, &closed);
    return SlideIn(phase == GatePhase::Open ? blocked : closed, car, s.Get(car), direction);
}

bool Board::Apply(BoardState& s, const Move& move) const {
    // Any means the gate does not matter; closed is the safe reading then.
    const Slide r = SlideCar(s, move.car, move.direction, move.gate);
    if (r.kind == SlideKind::Blocked) return false;
    // An exit carries 0 in to, which is also a real position, so the kind has to decide what is
    // stored.
    s.Set(move.car, r.kind == SlideKind::Exit ? BoardState::GONE : r.to);
    return true;
}

std::vector<Move> Board::Moves(const BoardState& s) const {
    std::vector<Move> out;
    Moves(s, out);
    return out;
}

void Board::Moves(const BoardState& s, std::vector<Move>& out) const {
    out.clear();
    Occupancy open, closed;
    Fill(s, open, &closed);
    for (int i = 0; i < CarCount(); ++i) {
        const int pos = s.Get(i);
        if (pos == BoardState::GONE) continue;
        for (int dir : {1, -1}) {
            const Slide c = SlideIn(closed, i, pos, dir);
            // Without gates both masks are equal, so the second slide is skipped.
            const Slide o = gates_.empty() ? c : SlideIn(open, i, pos, dir);
            // The stop cell is compared only for Stop, the one kind where it tells two outcomes
            // apart.
            const bool same = c.kind == o.kind && (c.kind != SlideKind::Stop || c.to == o.to);
            if (same) {
                if (c.kind != SlideKind::Blocked) out.push_back({i, dir, GatePhase::Any});
                continue;
            }
            // Each phase is listed only if the car can move in it. Stopping at a closed gate but
            // leaving through an open one gives two moves. The closed one can also stand alone,
            // when the longer open slide is forbidden by the walk.
            if (c.kind != SlideKind::Blocked) out.push_back({i, dir, GatePhase::Closed});
            if (o.kind != SlideKind::Blocked) out.push_back({i, dir, GatePhase::Open});
        }
    }
}

BoardState Board::GreedyExits(BoardState s, std::vector<Move>* exits) const {
    Occupancy blocked;
    Fill(s, blocked, nullptr);
    bool changed = true;
    // A car taken out late in a pass may clear the way for one with a lower index, so passes
    // repeat until one removes nothing. If car 1 blocks car 0, the first pass takes 1, the second
    // takes 0 and the third ends the loop.
    while (changed) {
        changed = false;
        for (int i = 0; i < CarCount(); ++i) {
            const int pos = s.Get(i);
            if (pos == BoardState::GONE) continue;
            for (int dir : {1, -1}) {
                if (SlideIn(blocked, i, pos, dir).kind != SlideKind::Exit) continue;
                // The cells must be read before the car is set to GONE. Clearing their bits keeps
                // the masks equal to the new state without another Fill, and no other piece loses
                // a bit because pieces do not overlap.
                const CellRect r = CarCells(s, i);
                for (int y = r.y0; y < r.y1; ++y) {
                    for (int x = r.x0; x < r.x1; ++x) {
                        blocked.rows[static_cast<size_t>(y)] &= ~(1u << x);
                        blocked.cols[static_cast<size_t>(x)] &= ~(1u << y);
                    }
                }
                s.Set(i, BoardState::GONE);
                // The exits were found with gates open, so on a board with gates they are recorded
                // as Open; Any would be replayed by Apply with the gates closed.
                if (exits)
                    exits->push_back({i, dir, HasGates() ? GatePhase::Open : GatePhase::Any});
                changed = true;
                // The car is gone, so trying its other direction from the old pos would be wrong.
                break;
            }
        }
    }
    return s;
}

bool Board::HasFrozenCars(const BoardState& s) const {
    // owner of each cell: -1 free, -2 obstacle, else the car index.
    std::array<int8_t, 16 * 16> owner;
    // The row stride is 16 for boards of all sizes, and an int8_t holds every car index up to 63.
    owner.fill(-1);
    for (const auto& o : obstacles_) {
        for (int y = o.y0; y < o.y1; ++y) {
            for (int x = o.x0; x < o.x1; ++x) owner[static_cast<size_t>(y * 16 + x)] = -2;
        }
    }
    std::array<bool, BoardState::MAX_CARS> frozen{};
    int frozenCount = 0;
    for (int i = 0; i < CarCount(); ++i) {
        if (s.Get(i) == BoardState::GONE) continue;
        const CellRect r = CarCells(s, i);
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x)
                owner[static_cast<size_t>(y * 16 + x)] = static_cast<int8_t>(i);
        }
        // All cars begin frozen so that groups which hold each other are found. Where two cars
        // fill the space between two obstacles, each is stuck only because the other is, and a
        // search starting from no frozen cars would miss both.
        frozen[static_cast<size_t>(i)] = true;
        ++frozenCount;
    }
    // Greatest fixed point: a car stays frozen while both of its ends touch an obstacle or a
    // frozen car; a car that can take one step (or leave) thaws, and may thaw others.
    auto canStep = [&](int i, int gridDir) {
        const BoardCar& c = cars_[static_cast<size_t>(i)];
        const int pos = s.Get(i);
        // Looks one cell past either end: a car of length 2 at 3 tests cell 5 or cell 2. The walk
        // is not consulted, so a thawed car may still have no allowed swipe.
        const int next = gridDir > 0 ? pos + c.length : pos - 1;
        if (next < 0) return !LowShut(c);
        if (next >= (c.alongX ? width_ : height_)) return !HighShut(c);
        for (int l = c.lane0; l < c.lane0 + c.lanes; ++l) {
            const int x = c.alongX ? next : l, y = c.alongX ? l : next;
            const int o = owner[static_cast<size_t>(y * 16 + x)];
            // owner is never updated when a car thaws; the frozen flag is read instead, and a
            // thawed car then counts as free space because it may move away.
            if (o == -2 || (o >= 0 && frozen[static_cast<size_t>(o)])) return false;
        }
        return true;
    };
    bool changed = true;
    // Cars only go from frozen to thawed, so the loop must end.
    while (changed && frozenCount > 0) {
        changed = false;
        for (int i = 0; i < CarCount(); ++i) {
            if (!frozen[static_cast<size_t>(i)]) continue;
            if (canStep(i, 1) || canStep(i, -1)) {
                frozen[static_cast<size_t>(i)] = false;
                --frozenCount;
                changed = true;
            }
        }
    }
    return frozenCount > 0;
}

glm::vec3 Board::WorldDirection(int car, int direction) const {
    const BoardCar& c = cars_[static_cast<size_t>(car)];
    // A car facing the row above has forwardSign -1, so direction +1 gives step -1, which the
    // return below turns into world +z.
    const int step = direction * c.forwardSign;
    if (c.alongX) return {static_cast<float>(step), 0, 0};
    return {0, 0, static_cast<float>(-step)};  // row + 1 is world -z
}

TutorialInfo::SwipeDirection Board::Swipe(int car, int direction) const {
    const glm::vec3 d = WorldDirection(car, direction);
    using D = TutorialInfo::SwipeDirection;
    // Exactly one of x and z is non-zero, so once x is ruled out the sign of z settles it.
    if (d.x < 0) return D::Left;
    if (d.x > 0) return D::Right;
    return d.z > 0 ? D::Top : D::Down;
}

// The vector points against the finger's travel: a swipe to the Right of length 50 gives (-50, 0).
glm::vec2 Board::DragDelta(TutorialInfo::SwipeDirection swipe, float length) {
    using D = TutorialInfo::SwipeDirection;
    switch (swipe) {
        case D::Left:
            return {length, 0};
        case D::Right:
            return {-length, 0};
        case D::Top:
            return {0, -length};
        default:
            return {0, length};
    }
}

std::optional<int> Board::DirectionOf(int car, TutorialInfo::SwipeDirection swipe) const {
    // Tries both directions through Swipe, so the two conversions cannot disagree. A swipe across
    // the car's axis matches neither.
    for (int dir : {1, -1}) {
        if (Swipe(car, dir) == swipe) return dir;
    }
    return std::nullopt;
}

std::string Board::Render(const BoardState& s) const {
    std::vector<std::string> rows(static_cast<size_t>(height_),
                                  std::string(static_cast<size_t>(width_), '.'));
    for (const auto& o : obstacles_) {
        for (int y = o.y0; y < o.y1; ++y) {
            for (int x = o.x0; x < o.x1; ++x)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
        }
    }
    for (const auto& g : gates_) {
        for (int y = g.y0; y < g.y1; ++y) {
            for (int x = g.x0; x < g.x1; ++x)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '+';
        }
    }
    // Holds 64 characters, one for each index below BoardState::MAX_CARS, so a larger limit needs
    // a longer list.
    static constexpr std::string_view NAMES =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@$";
    // Cars are drawn last, so one standing in a gate hides the '+' beneath it.
    for (int i = 0; i < CarCount(); ++i) {
        if (s.Get(i) == BoardState::GONE) continue;
        const CellRect r = CarCells(s, i);
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                    NAMES[static_cast<size_t>(i)];
            }
        }
    }
    std::string out;
    for (const auto& r : rows) out += r + "\n";
    return out;
}

}  // namespace levels
