#include "tools/levels/LevelSymmetry.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "game/model/GridPlacement.h"
#include "tools/levels/ClosedSides.h"

namespace levels {
namespace {

// One of the eight symmetries of a W x H board: mirror columns first, then `turns` quarter
// turns (each maps (x, y) on a w x h board to (h - 1 - y, x) on an h x w board).
struct Symmetry {
    int turns = 0;
    bool mirror = false;
};

glm::ivec2 MapCell(glm::ivec2 c, glm::ivec2 size, Symmetry s) {
    if (s.mirror) c.x = size.x - 1 - c.x;
    for (int i = 0; i < s.turns; ++i) {
        c = {size.y - 1 - c.y, c.x};
        size = {size.y, size.x};
    }
    return c;
}

CellRect MapRect(const CellRect& r, glm::ivec2 size, Symmetry s) {
    const glm::ivec2 a = MapCell({r.x0, r.y0}, size, s);
    const glm::ivec2 b = MapCell({r.x1 - 1, r.y1 - 1}, size, s);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
            std::max(a.y, b.y) + 1};
}

std::string KeyUnder(const Level& level, uint8_t closedSides, Symmetry s) {
    const glm::ivec2 size = level.size;
    std::vector<std::string> parts;
    auto rect = [&](const char* tag, const CellRect& r) {
        const CellRect m = MapRect(r, size, s);
        parts.push_back(fmt::format("{}{},{},{},{}", tag, m.x0, m.y0, m.x1, m.y1));
    };
    for (const auto& c : level.movableObjects)
        rect("c", GridPlacement::Cells(c.movableObject->size, c.position, c.angle, size.y));
    for (const auto& o : level.obstacles) {
        if (o.obstacle->catalogueIndex == 9) continue;  // the walk below says where people are
        rect(o.obstacle->isMoving ? "g" : "o",
             GridPlacement::Cells(o.obstacle->size, o.position, o.angle, size.y));
    }
    // A closed side as the strip of cells just past that rim: it turns and mirrors as cells do.
    const int w = size.x, h = size.y;
    if (closedSides & side::LEFT) rect("s", {-1, 0, 0, h});
    if (closedSides & side::RIGHT) rect("s", {w, 0, w + 1, h});
    if (closedSides & side::TOP) rect("s", {0, -1, w, 0});
    if (closedSides & side::BOTTOM) rect("s", {0, h, w, h + 1});
    std::sort(parts.begin(), parts.end());
    const glm::ivec2 turned = s.turns % 2 ? glm::ivec2{size.y, size.x} : size;
    std::string key = fmt::format("{}x{}", turned.x, turned.y);
    for (const auto& p : parts) key += ";" + p;
    for (const auto& w : level.wayPoints) {
        const glm::ivec2 m = MapCell(w, size, s);
        key += fmt::format("|{},{}", m.x, m.y);
    }
    return key;
}

}  // namespace

std::string SymmetricLevelKey(const Level& level, uint8_t closedSides) {
    std::string best;
    for (int turns = 0; turns < 4; ++turns) {
        for (bool mirror : {false, true}) {
            std::string k = KeyUnder(level, closedSides, {turns, mirror});
            if (best.empty() || k < best) best = std::move(k);
        }
    }
    return best;
}

}  // namespace levels
