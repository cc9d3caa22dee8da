// Board: the discrete model of a level for the solver and the bot: cars on fixed lanes with a
// position along their own axis, static obstacles, moving gates; one swipe slides a car to the
// last free cell before the first blocker in its way, or out of the park when the way is clear.
//
// Sections: moves and states; building a board; the swipe model; search helpers; directions.
//
// Moving gates. A gate blocks its cells while closed and lets cars through while open; the
// live gate only closes when nothing stands in it. The model therefore lets every swipe choose
// the phase it needs (the bot waits for that phase before swiping): Closed (every gate that no
// car stands in blocks) or Open (no gate blocks). All gates of a level share the phase; levels
// should carry at most one gate. A car may come to rest inside an open gate, which then stays
// open for later swipes.
//
// The pedestrian's walk. A pedestrian paces its path for ever and a car that touches it loses
// the level, so a swipe is out of the model when its car would come to rest on the path (the
// pedestrian would walk into it and stand there) or when the ground it sweeps covers a whole
// straight run of the path (there is no moment at which that run is empty). Crossing a run
// elsewhere is allowed: the bot times such a swipe against the pedestrian.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/model/GridPlacement.h"
#include "game/model/Level.h"
#include "game/model/TutorialInfo.h"
#include "tools/levels/ClosedSides.h"

namespace levels {

enum class GatePhase : uint8_t { Any = 0, Closed = 1, Open = 2 };

// One swipe: car index on the board, +1 along the car's own forward axis, -1 backwards, and the
// gate phase the swipe relies on (Any when no gate is in its way).
struct Move {
    int car = 0;
    int direction = 1;
    GatePhase gate = GatePhase::Any;

    bool operator==(const Move&) const = default;
};

// Positions of every car packed 4 bits each: the lowest cell along its axis, or GONE.
struct BoardState {
    static constexpr int MAX_CARS = 64;
    static constexpr int WORDS = 4;
    static constexpr int GONE = 15;
    std::array<uint64_t, WORDS> words{};

    int Get(int car) const {
        return static_cast<int>((words[static_cast<size_t>(car >> 4)] >> ((car & 15) * 4)) & 15u);
    }
    void Set(int car, int value) {
        auto& w = words[static_cast<size_t>(car >> 4)];
        const int shift = (car & 15) * 4;
        w = (w & ~(uint64_t{15} << shift)) | (static_cast<uint64_t>(value & 15) << shift);
    }
    bool operator==(const BoardState&) const = default;
};

// A car, obstacle or gate given by kind size, anchor cell and angle (as in a level record).
struct PlacedPiece {
    glm::ivec2 size{1, 2};
    glm::ivec2 cell{0, 0};
    int angle = 0;
    bool operator==(const PlacedPiece&) const = default;
};

struct BoardCar {
    int id = 0;  // index in the level's movableObjects (car id)
    glm::ivec2 size{1, 2};
    int angle = 0;
    bool alongX = false;   // slides along columns (world x) rather than rows
    int lane0 = 0;         // first row (alongX) or column crossed by the car
    int lanes = 1;         // how many rows or columns it covers across its axis
    int length = 2;        // cells along its axis
    int forwardSign = -1;  // grid step of its forward axis along its coordinate
    int start = 0;         // lowest cell along its axis at the start
};

// Thrown when pieces do not fit the model (outside the grid, overlapping, board too big).
struct BoardError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Board {
public:
    // 16 lanes fit the 16-bit occupancy rows, and the lowest cell of a car of two or more cells
    // (at most 14) stays below BoardState::GONE.
    static constexpr int MAX_SIZE = 16;

    // Occupancy bit masks: rows[r] bit c and cols[c] bit r.
    struct Occupancy {
        std::array<uint32_t, 16> rows{};
        std::array<uint32_t, 16> cols{};
    };

    // Cars, static obstacles, moving gates and the pedestrian's walk of a level.
    static Board FromLevel(const Level& level);
    // From live or hand-made pieces; carIds default to 0, 1, 2, ...
    static Board FromPieces(int width, int height, const std::vector<PlacedPiece>& cars,
                            const std::vector<PlacedPiece>& obstacles,
                            const std::vector<PlacedPiece>& gates = {},
                            std::vector<int> carIds = {});
    // FromPieces into this board, keeping the room its lists hold: a board rebuilt after every
    // swipe does not allocate. On BoardError the board is left part built.
    void Rebuild(int width, int height, const std::vector<PlacedPiece>& cars,
                 const std::vector<PlacedPiece>& obstacles, const std::vector<PlacedPiece>& gates,
                 const std::vector<int>& carIds);
    // Room for boards of up to these many pieces and walk runs (rebuilt or copied into).
    void Reserve(int cars, int obstacles, int gates, int walkRuns);

    // Rims no car may leave by (side:: bits): a car driving that way stops at the rim. A board
    // of a level has none; a yard of a park has its hedge sides closed. Rebuild opens them all.
    void SetClosedSides(uint8_t mask) { closed_ = mask & side::ALL; }
    uint8_t ClosedSides() const { return closed_; }

    // The path of a pedestrian (way points, straight runs between them); empty for none.
    // Throws BoardError when a point is off the grid or a run is not straight.
    void SetWalk(const std::vector<glm::ivec2>& wayPoints);
    const std::vector<CellRect>& WalkRuns() const { return walkRuns_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int CarCount() const { return static_cast<int>(cars_.size()); }
    const std::vector<BoardCar>& Cars() const { return cars_; }
    bool HasGates() const { return !gates_.empty(); }
    const std::vector<CellRect>& Gates() const { return gates_; }
    const std::vector<CellRect>& StaticObstacles() const { return obstacles_; }
    // Per car: the cells it can ever cover or sweep through (its lane between the obstacles
    // around it, gates passable).
    const std::vector<CellRect>& Lanes() const { return lanes_; }
    // This board with only the cars in the mask (in car order, at their positions in s as the
    // start; ids kept) into out, which keeps its room: one yard of a park of several.
    void PartInto(Board& out, uint64_t cars, const BoardState& s) const;
    // 64-bit words a state needs (4 bits per car).
    int StateWords() const { return (CarCount() + 15) / 16; }

    BoardState Start() const;
    bool IsEmpty(const BoardState& s) const;
    int Remaining(const BoardState& s) const;
    CellRect CarCells(const BoardState& s, int car) const;
    // Anchor cell of a car at its position in s (the cell a level record would name).
    glm::ivec2 CarAnchor(const BoardState& s, int car) const;

    // --- The swipe model ---
    enum class SlideKind { Blocked, Stop, Exit };
    struct Slide {
        SlideKind kind = SlideKind::Blocked;
        int to = 0;  // new lowest cell along the axis (Stop)
    };
    Slide SlideCar(const BoardState& s, int car, int direction, GatePhase phase) const;
    // The cells a swipe sweeps on the board (start to stop, or to the edge it leaves by), or
    // nullopt when the car cannot move.
    std::optional<CellRect> Swept(const BoardState& s, const Move& move) const;
    // Applies a swipe; false (s unchanged) when the car is gone or cannot move.
    bool Apply(BoardState& s, const Move& move) const;
    // The distinct swipes that change s. A swipe whose result depends on the gate comes twice
    // (Closed and Open), otherwise once with Any.
    std::vector<Move> Moves(const BoardState& s) const;
    // The same into `out` (emptied first), which keeps its room between calls.
    void Moves(const BoardState& s, std::vector<Move>& out) const;

    // --- Search helpers ---
    // Takes every car out that can leave in a straight line, gates open, until none can; the
    // order is appended to exits. Taking out cars only clears ways, so the result does not
    // depend on the order and a board empties this way exactly when some order of exits does.
    BoardState GreedyExits(BoardState s, std::vector<Move>* exits = nullptr) const;
    // A car that can leave now and whose lane (its cells along its axis between the obstacles
    // around it) meets no lane of another car still there, or -1. Such a car can never stop or
    // be stopped by anyone, so taking it out at once loses nothing.
    int IndependentExit(const BoardState& s, const Occupancy& blocked) const;
    // Whether some car can never move again: boxed in on both ends by static obstacles or by
    // cars that are themselves boxed in (gates counted as open). Such a board is a dead end.
    bool HasFrozenCars(const BoardState& s) const;

    // --- Directions ---
    // World axis of a swipe: (+-1, 0, 0) or (0, 0, +-1).
    glm::vec3 WorldDirection(int car, int direction) const;
    // Screen swipe that moves the car this way (Left = -x, Right = +x, Top = +z, Down = -z).
    TutorialInfo::SwipeDirection Swipe(int car, int direction) const;
    // The drag vector (press position - current position, screen pixels, y up) of a swipe, as
    // the touch input hands it to a car: a finger moving left gives +x, moving down gives +y.
    static glm::vec2 DragDelta(TutorialInfo::SwipeDirection swipe, float length);
    // The direction (+1/-1) a swipe gives the car, or nullopt when it does not lie on the axis.
    std::optional<int> DirectionOf(int car, TutorialInfo::SwipeDirection swipe) const;

    // Text picture of s: '.' free, '#' obstacle, '+' gate, letters cars, one row per line.
    std::string Render(const BoardState& s) const;

    // Obstacles and cars of s; with closedGates also the gates no car stands in.
    void Fill(const BoardState& s, Occupancy& blocked, Occupancy* closedGates) const;
    // The slide of a car at position pos against blockers (own cells may be set); Blocked also
    // when the pedestrian's walk rules it out.
    Slide SlideIn(const Occupancy& blockers, int car, int pos, int direction) const;

private:
    // Every car's crossing_ mask from lanes_.
    void FindCrossings();
    // The slide against blockers alone.
    Slide SlideFree(const Occupancy& blockers, int car, int pos, int direction) const;
    CellRect SweptBy(int car, int pos, int direction, const Slide& slide) const;
    // Whether the slide from pos ends on the walk or sweeps a whole run of it.
    bool MeetsWalk(int car, int pos, int direction, const Slide& slide) const;

    // Whether the rim a car reaches at its low (left, top) or high end is closed.
    bool LowShut(const BoardCar& c) const { return closed_ & (c.alongX ? side::LEFT : side::TOP); }
    bool HighShut(const BoardCar& c) const {
        return closed_ & (c.alongX ? side::RIGHT : side::BOTTOM);
    }

    int width_ = 0, height_ = 0;
    uint8_t closed_ = 0;
    std::vector<BoardCar> cars_;
    std::vector<CellRect> obstacles_;
    std::vector<CellRect> gates_;
    std::vector<CellRect> walkRuns_;  // the pedestrian's path, one rectangle per straight run
    Occupancy walk_;                  // the path's cells
    Occupancy static_;                // obstacles only
    std::vector<CellRect> lanes_;     // cells each car can ever cover or pass through
    std::vector<uint64_t> crossing_;  // per car: the cars whose lanes meet its lane
};

}  // namespace levels
