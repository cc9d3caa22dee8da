/*
 * Builds one park level out of several yards and proves the result with the solver. Diagonal picks
 * the corners and the park size and hands them to Compose, which turns each yard, moves its pieces
 * into park cells, plants hedges on spare lines and solves the finished level. Pieces are carried
 * as cell rectangles and turned back into anchors at the end, because an anchor depends on the
 * angle and on the board height. A refusal comes back as nullopt with a reason, not as an
 * exception, where the checks here find it.
 */
#include "tools/levels/ParkComposer.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/model/GridPlacement.h"
#include "tools/levels/Solver.h"

namespace levels {
namespace {

std::string Outside(glm::ivec2 size, int max) {
    return fmt::format("park {}x{} is outside 1x1..{}x{}", size.x, size.y, max, max);
}

// Cell c of a w x h board under the mirror and turns; the board's size turns along.
glm::ivec2 MapCell(glm::ivec2 c, glm::ivec2 size, int turns, bool mirror) {
    // The mirror comes before the turns and uses the unturned width. Each turn then needs the
    // height the board has at that moment, so size is swapped after the cell is mapped. On a 4x2
    // board one turn takes cell (0,0) to (1,0), the top right of the 2x4 result.
    if (mirror) c.x = size.x - 1 - c.x;
    for (int i = 0; i < turns; ++i) {
        c = {size.y - 1 - c.y, c.x};
        size = {size.y, size.x};
    }
    return c;
}

// Maps two opposite corner cells and sorts them again, since a turn can swap which one is top
// left. x1 and y1 are exclusive, hence the -1 going in and the +1 coming out. On a 3x2 board one
// turn takes {0,0,2,1} to {1,0,2,2}: two cells across become two cells down.
CellRect MapRect(const CellRect& r, glm::ivec2 size, int turns, bool mirror) {
    const glm::ivec2 a = MapCell({r.x0, r.y0}, size, turns, mirror);
    const glm::ivec2 b = MapCell({r.x1 - 1, r.y1 - 1}, size, turns, mirror);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
            std::max(a.y, b.y) + 1};
}

// A nose angle under the mirror (left and right swap) and quarter turns (up becomes right).
int MapAngle(int angle, int turns, bool mirror) {
    // Mirroring turns 90 into 270 and leaves 0 and 180 alone. It has to precede the turns, as in
    // MapCell: 90 mirrored and turned once gives 270 + 90 = 0, while the other order would give
    // 180.
    if (mirror) angle = (360 - angle) % 360;
    return (angle + 90 * turns) % 360;
}

template <typename Piece, typename Kind>
Piece Moved(const Piece& p, const Kind* kind, glm::ivec2 size, int turns, bool mirror,
            glm::ivec2 newSize) {
    // The anchor is not mapped directly, because it names a different corner of the piece at
    // different angles. The cells are read with the old height and the new anchor is found with
    // the new angle and the new height; mixing the two would shift the piece on a board that is
    // not square.
    const CellRect from = GridPlacement::Cells(kind->size, p.position, p.angle, size.y);
    const CellRect to = MapRect(from, size, turns, mirror);
    Piece q = p;
    q.angle = MapAngle(p.angle, turns, mirror);
    q.position = GridPlacement::AnchorForCells(kind->size, to, q.angle, newSize.y);
    return q;
}

CellRect Shifted(CellRect r, glm::ivec2 by) {
    return {r.x0 + by.x, r.y0 + by.y, r.x1 + by.x, r.y1 + by.y};
}

}  // namespace

// The repositioning count is not copied, since Yard derives it from fewest and cars.
Yard Yard::FromPool(const PoolEntry& entry) {
    return {entry.level, entry.cars, entry.fewest, entry.trapAt};
}

Level ParkComposer::Turned(const Level& level, int turns, bool mirror) {
    // Brings any count into 0..3, negative ones too: -1 becomes 3 and 5 becomes 1. Both MapCell's
    // loop and the parity test below rely on this.
    turns = ((turns % 4) + 4) % 4;
    Level out;
    out.size = turns % 2 ? glm::ivec2{level.size.y, level.size.x} : level.size;
    // Pieces keep their order, so a car has the same index before and after the turn.
    for (const auto& c : level.movableObjects)
        out.movableObjects.push_back(
            Moved(c, c.movableObject, level.size, turns, mirror, out.size));
    for (const auto& o : level.obstacles)
        out.obstacles.push_back(Moved(o, o.obstacle, level.size, turns, mirror, out.size));
    for (const auto& w : level.wayPoints) out.wayPoints.push_back(MapCell(w, level.size, turns, mirror));
    return out;
}

std::optional<ComposedPark> ParkComposer::Compose(glm::ivec2 size, const std::vector<Yard>& yards,
                                                  const std::vector<YardPlace>& places,
                                                  std::string* why) const {
    // Lets each check leave in one statement; the reason is dropped when the caller passed no
    // string.
    auto fail = [&](std::string reason) -> std::optional<ComposedPark> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (yards.size() != places.size() || yards.empty()) return fail("one place for each yard");
    if (size.x > Board::MAX_SIZE || size.y > Board::MAX_SIZE || size.x < 1 || size.y < 1)
        return fail(Outside(size, Board::MAX_SIZE));
    ComposedPark park;
    park.level.size = size;
    park.yards = static_cast<int>(yards.size());
    std::vector<CellRect> boxes;
    for (size_t i = 0; i < yards.size(); ++i) {
        const Yard& y = yards[i];
        const YardPlace& at = places[i];
        if (!y.level.wayPoints.empty()) return fail(fmt::format("yard {} has a walk", i));
        const Level turned = Turned(y.level, at.turns, at.mirror);
        // The box uses the turned size, so a 5x7 yard with one turn takes 7 columns and 5 rows
        // from its corner.
        const CellRect box{at.at.x, at.at.y, at.at.x + turned.size.x, at.at.y + turned.size.y};
        if (!box.Inside(size.x, size.y))
            return fail(fmt::format("yard {} ({}x{} at {},{}) leaves the {}x{} park", i,
                                    turned.size.x, turned.size.y, at.at.x, at.at.y, size.x, size.y));
        for (size_t k = 0; k < boxes.size(); ++k) {
            // Spans are half open, so yards on rows 0..6 and 6..11 touch without sharing a row.
            // One shared row or column is enough to refuse, even if the boxes themselves are
            // apart, because a car leaving along it would cross the other yard's lines.
            const bool rows = box.y0 < boxes[k].y1 && boxes[k].y0 < box.y1;
            const bool cols = box.x0 < boxes[k].x1 && boxes[k].x0 < box.x1;
            if (rows || cols)
                return fail(fmt::format("yards {} and {} share a {}", k, i, rows ? "row" : "column"));
        }
        boxes.push_back(box);
        // Pieces keep their cells, shifted by the yard's corner; anchors count rows from the
        // park's bottom, so they are found again from the cells.
        for (auto c : turned.movableObjects) {
            const CellRect r = Shifted(
                GridPlacement::Cells(c.movableObject->size, c.position, c.angle, turned.size.y),
                at.at);
            c.position = GridPlacement::AnchorForCells(c.movableObject->size, r, c.angle, size.y);
            park.level.movableObjects.push_back(c);
        }
        for (auto o : turned.obstacles) {
            const CellRect r = Shifted(
                GridPlacement::Cells(o.obstacle->size, o.position, o.angle, turned.size.y), at.at);
            o.position = GridPlacement::AnchorForCells(o.obstacle->size, r, o.angle, size.y);
            park.level.obstacles.push_back(o);
        }
        park.cars += y.cars;
        park.fewest += y.fewest;
    }
    // Swipes beyond one for each car: 21 swipes for 17 cars leave 4.
    park.repositioning = park.fewest - park.cars;
    park.trapAt = yards.front().trapAt;

    // Hedges on the spare lines between yards, on cells no lane passes.
    Board board;
    try {
        board = Board::FromLevel(park.level);
    } catch (const BoardError& e) {
        return fail(fmt::format("pieces do not fit: {}", e.what()));
    }
    // Indexed by row first, then column. Lanes and obstacles are struck out before any planting,
    // so what stays true can take a hedge without standing in a car's way.
    std::vector<std::vector<bool>> free(static_cast<size_t>(size.y),
                                        std::vector<bool>(static_cast<size_t>(size.x), true));
    auto mark = [&](const CellRect& r) {
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) free[static_cast<size_t>(y)][static_cast<size_t>(x)] = false;
    };
    for (const CellRect& lane : board.Lanes()) mark(lane);
    for (const CellRect& o : board.StaticObstacles()) mark(o);
    std::vector<int> hedgeRows, hedgeCols;
    for (size_t i = 0; i + 1 < boxes.size(); ++i) {
        // A spare line just after yard i, before yard i + 1, in either direction.
        for (size_t k = 0; k < boxes.size(); ++k) {
            // With yard i ending at y1 = 6 and another starting at row 7, row 6 is the spare line.
            // The last yard is skipped as i but still met as k, which is why both directions are
            // tested. A line can be listed twice when there are three or more yards; the second
            // pass finds its cells already marked.
            if (boxes[k].y0 == boxes[i].y1 + 1) hedgeRows.push_back(boxes[i].y1);
            if (boxes[k].y1 + 1 == boxes[i].y0) hedgeRows.push_back(boxes[k].y1);
            if (boxes[k].x0 == boxes[i].x1 + 1) hedgeCols.push_back(boxes[i].x1);
            if (boxes[k].x1 + 1 == boxes[i].x0) hedgeCols.push_back(boxes[k].x1);
        }
    }
    // Runs of free cells along a line become the longest pieces that fill them exactly.
    const int kinds[] = {6, 3, 2, 0};  // fence 1x4, barrier 1x3, planter 1x2, cone
    // Walks the whole line across the park, not just the stretch beside the two yards. The bounds
    // test in isFree comes before the lookup, so a run may end at the rim.
    auto plant = [&](bool alongX, int line) {
        const int extent = alongX ? size.x : size.y;
        for (int a = 0; a < extent;) {
            auto isFree = [&](int t) {
                return t < extent && (alongX ? free[static_cast<size_t>(line)][static_cast<size_t>(t)]
                                             : free[static_cast<size_t>(t)][static_cast<size_t>(line)]);
            };
            if (!isFree(a)) {
                ++a;
                continue;
            }
            int run = 0;
            while (isFree(a + run)) ++run;
            for (int left = run; left > 0;) {
                // Kinds are tried longest first: a run of 9 becomes 4 + 4 + 1 and a run of 7
                // becomes 4 + 3. The list must keep a one-cell kind, since the loop ends when the
                // run is filled to the last cell.
                for (int kind : kinds) {
                    const Obstacle* o = db_.GetObstacle(kind);
                    if (o == nullptr || o->size.y > left) continue;
                    const int len = o->size.y;
                    const CellRect r = alongX ? CellRect{a, line, a + len, line + 1}
                                              : CellRect{line, a, line + 1, a + len};
                    // A piece's length is its size.y, which lies along a column at angle 0, so a
                    // row needs 90.
                    const int angle = alongX && len > 1 ? 90 : 0;
                    park.level.obstacles.push_back(
                        {o, GridPlacement::AnchorForCells(o->size, r, angle, size.y), angle});
                    // Marking at once keeps a hedge column from planting on the cell where it
                    // crosses a hedge row; rows are planted first and take that cell.
                    mark(r);
                    ++park.hedgePieces;
                    a += len;
                    left -= len;
                    break;
                }
            }
        }
    };
    for (int r : hedgeRows) plant(true, r);
    for (int c : hedgeCols) plant(false, c);

    Solver solver;
    const SolveResult r = solver.Solve(Board::FromLevel(park.level));
    // The level is solved with its hedges in place. A count below the sum is refused just like one
    // above it, since either means that the yards affect each other.
    if (r.status != SolveStatus::Solved || r.fewestSwipes != park.fewest) {
        return fail(fmt::format("the park needs {} swipes, its yards {}", r.fewestSwipes,
                                park.fewest));
    }
    park.line = r.moves;
    return park;
}

std::optional<ComposedPark> ParkComposer::Diagonal(const std::vector<Yard>& yards,
                                                   const std::vector<YardPlace>& turns,
                                                   std::string* why, int maxSize) const {
    if (yards.size() != turns.size() || yards.empty()) {
        if (why) *why = "one place for each yard";
        return std::nullopt;
    }
    glm::ivec2 total{0, 0};
    std::vector<glm::ivec2> sizes;
    for (size_t i = 0; i < yards.size(); ++i) {
        const glm::ivec2 s = yards[i].level.size;
        // Uses the same parity rule as Turned, so the space kept here matches the box Compose
        // works out.
        sizes.push_back(turns[i].turns % 2 ? glm::ivec2{s.y, s.x} : s);
        total += sizes.back();
    }
    const int gaps = static_cast<int>(yards.size()) - 1;
    // Spare lines only while the park stays within the size a phone shows well; yards that need
    // the model's last line get it without them.
    const bool spare = total.x + gaps <= COMFORTABLE_SIZE && total.y + gaps <= COMFORTABLE_SIZE;
    std::vector<YardPlace> places = turns;
    glm::ivec2 at{0, 0};
    for (size_t i = 0; i < yards.size(); ++i) {
        places[i].at = at;
        at += sizes[i] + glm::ivec2{spare ? 1 : 0, spare ? 1 : 0};
    }
    const glm::ivec2 size = total + glm::ivec2{spare ? gaps : 0, spare ? gaps : 0};
    if (size.x > maxSize || size.y > maxSize) {
        if (why) *why = Outside(size, maxSize);
        return std::nullopt;
    }
    return Compose(size, yards, places, why);
}

}  // namespace levels
