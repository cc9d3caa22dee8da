/*
 * Turns a level record into lanes plus one position per car, and such a pair back into a board or
 * a level record. FromLevel splits each car's cells into a fixed lane and a changing position;
 * CarCells joins the two again for ToBoard and ToLevel, which then ask GridPlacement for the
 * anchor. Car i of the layout is entry i of the state throughout, so the two must be reordered
 * together. Fits looks at lanes and stoppers but at no car's position; FromLevel ends with it,
 * while ToBoard and ToLevel do not call it.
 */
#include "tools/levels/LaneLayout.h"

namespace levels {

int LaneLayout::Extent(int car) const {
    return cars[static_cast<size_t>(car)].AlongX() ? width : height;
}

// The upper bounds are exclusive: a 1x2 car along the rows with lane0 3 at pos 1 gives {1, 3, 3,
// 4}, columns 1 and 2 of row 3. pos is used unchecked, so the caller rules out GONE.
CellRect LaneLayout::CarCells(int car, int pos) const {
    const LaneCar& c = cars[static_cast<size_t>(car)];
    return c.AlongX() ? CellRect{pos, c.lane0, pos + c.Length(), c.lane0 + c.Lanes()}
                      : CellRect{c.lane0, pos, c.lane0 + c.Lanes(), pos + c.Length()};
}

bool LaneLayout::Fits() const {
    if (width < 2 || height < 2 || width > Board::MAX_SIZE || height > Board::MAX_SIZE) return false;
    if (cars.size() > static_cast<size_t>(BoardState::MAX_CARS)) return false;
    for (size_t i = 0; i < cars.size(); ++i) {
        const LaneCar& c = cars[i];
        // Lanes are counted across the driving axis: on 6 rows, a car two lanes wide along the
        // rows can have lane0 up to 4.
        const int across = c.AlongX() ? height : width;
        // A car as long as its lane could never stand anywhere but where it leaves from.
        if (c.lane0 < 0 || c.lane0 + c.Lanes() > across || c.Length() >= Extent(static_cast<int>(i)))
            return false;
    }
    for (const auto& s : stoppers) {
        if (!s.cells.Inside(width, height)) return false;
    }
    return true;
}

Board LaneLayout::ToBoard(const BoardState& s) const {
    std::vector<PlacedPiece> pieces, obstacles;
    for (size_t i = 0; i < cars.size(); ++i) {
        const LaneCar& c = cars[i];
        const CellRect r = CarCells(static_cast<int>(i), s.Get(static_cast<int>(i)));
        pieces.push_back({c.size, GridPlacement::AnchorForCells(c.size, r, c.angle, height), c.angle});
    }
    for (const auto& o : stoppers) {
        obstacles.push_back(
            {o.size, GridPlacement::AnchorForCells(o.size, o.cells, o.angle, height), o.angle});
    }
    Board board = Board::FromPieces(width, height, pieces, obstacles);
    // FromPieces is given no rims, so the closed sides have to be set on the finished board.
    board.SetClosedSides(closed);
    return board;
}

Level LaneLayout::ToLevel(const LevelDatabase& db, const BoardState& s) const {
    Level level;
    level.size = {width, height};
    for (size_t i = 0; i < cars.size(); ++i) {
        const LaneCar& c = cars[i];
        const CellRect r = CarCells(static_cast<int>(i), s.Get(static_cast<int>(i)));
        level.movableObjects.push_back({db.GetMovableObject(c.kind),
                                        GridPlacement::AnchorForCells(c.size, r, c.angle, height),
                                        c.angle});
    }
    for (const auto& o : stoppers) {
        level.obstacles.push_back({db.GetObstacle(o.kind),
                                   GridPlacement::AnchorForCells(o.size, o.cells, o.angle, height),
                                   o.angle});
    }
    return level;
}

std::optional<std::pair<LaneLayout, BoardState>> LaneLayout::FromLevel(const Level& level) {
    if (!level.wayPoints.empty()) return std::nullopt;
    LaneLayout layout;
    layout.width = level.size.x;
    layout.height = level.size.y;
    BoardState start;
    for (const auto& c : level.movableObjects) {
        if (c.movableObject == nullptr) return std::nullopt;
        LaneCar car;
        car.kind = c.movableObject->catalogueIndex;
        car.size = c.movableObject->size;
        car.angle = c.angle;
        const CellRect r = GridPlacement::Cells(car.size, c.position, c.angle, layout.height);
        car.lane0 = car.AlongX() ? r.y0 : r.x0;
        // The index is the list's size before the push_back below, which keeps state and car list
        // in step.
        start.Set(static_cast<int>(layout.cars.size()), car.AlongX() ? r.x0 : r.y0);
        layout.cars.push_back(car);
    }
    for (const auto& o : level.obstacles) {
        if (o.obstacle == nullptr || o.obstacle->isMoving) return std::nullopt;
        // The marker is dropped, not refused, so a level rebuilt by ToLevel lacks it.
        if (o.obstacle->catalogueIndex == LevelDatabase::PEDESTRIAN_MARKER) continue;
        layout.stoppers.push_back({o.obstacle->catalogueIndex, o.obstacle->size,
                                   GridPlacement::Cells(o.obstacle->size, o.position, o.angle,
                                                        layout.height),
                                   o.angle});
    }
    if (!layout.Fits()) return std::nullopt;
    return std::make_pair(std::move(layout), start);
}

}  // namespace levels
