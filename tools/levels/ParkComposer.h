// ParkComposer: a park of two to four yards, each a puzzle of its own board (a pool entry),
// turned or mirrored and set in the park so that no two share a row or a column. A car of one
// yard then drives out through rows and columns no other yard touches (the aisles), so it slides,
// stops and leaves exactly as on its own board, and the park's fewest swipes is the sum of the
// yards' (the forward solver, which splits the park into its yards, checks it).
//
// Why not yards side by side behind a hedge: a hedge closes the yard's side, and a yard with a
// closed side never needs a car moved aside (a car is only held up by cars nearer the sides it
// may leave by, so no ring of cars holding each other up exists). Hedges here only mark the
// yards: one line of stoppers on the spare row and column between two yards, on the cells no
// car's lane passes (so they change nothing), in fences, barriers, planters and cones.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/model/Level.h"
#include "game/model/LevelDatabase.h"
#include "tools/levels/Board.h"
#include "tools/levels/PuzzlePool.h"

namespace levels {

// One yard's puzzle: its level on its own board, cars at their start.
struct Yard {
    Level level;
    int cars = 0;
    int fewest = 0;
    int trapAt = -1;  // the first of the line's first three positions with a trap, or -1

    int Repositioning() const { return fewest - cars; }
    static Yard FromPool(const PoolEntry& entry);
};

// How a yard is set in the park: columns mirrored first, then quarter turns clockwise, then its
// top left cell at `at`.
struct YardPlace {
    glm::ivec2 at{0, 0};
    int turns = 0;
    bool mirror = false;
};

struct ComposedPark {
    Level level;
    int yards = 0;
    int cars = 0;
    int fewest = 0;
    int repositioning = 0;
    int hedgePieces = 0;
    int trapAt = -1;         // from the yard that leads the line (the first: it has car 0)
    std::vector<Move> line;  // a shortest line from the forward solver
};

class ParkComposer {
public:
    // The largest park that still reads well on a phone; only yards that need more go past it.
    static constexpr int COMFORTABLE_SIZE = 15;

    explicit ParkComposer(const LevelDatabase& db) : db_(db) {}

    // The yard's level under a mirror and quarter turns (the board turns with it).
    static Level Turned(const Level& level, int turns, bool mirror);

    // The park of the yards at their places; nullopt with the reason in *why when a piece leaves
    // the park or overlaps another, two yards share a row or a column, or the forward solver's
    // fewest is not the sum of the yards'.
    std::optional<ComposedPark> Compose(glm::ivec2 size, const std::vector<Yard>& yards,
                                         const std::vector<YardPlace>& places,
                                         std::string* why = nullptr) const;

    // The yards down the park's diagonal, the first at the top left, each turned as given (by
    // turns/mirror; `at` is ignored), one spare row and column between yards where they fit
    // (for the hedges) while the park stays within COMFORTABLE_SIZE; the park is the smallest
    // that holds them, nullopt when over maxSize (at most the board model's).
    std::optional<ComposedPark> Diagonal(const std::vector<Yard>& yards,
                                         const std::vector<YardPlace>& turns,
                                         std::string* why = nullptr,
                                         int maxSize = COMFORTABLE_SIZE) const;

private:
    const LevelDatabase& db_;
};

}  // namespace levels
