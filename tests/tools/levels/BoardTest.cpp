#include <gtest/gtest.h>

#include <algorithm>

#include "BoardPieces.h"
#include "tools/levels/Board.h"

namespace levels {
namespace {

using levels_testing::At;
using levels_testing::Cone;

struct AngleCase {
    int angle;
    glm::ivec2 forwardStep;  // grid step of the nose
    TutorialInfo::SwipeDirection forwardSwipe;
};

class SwipeEveryAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(SwipeEveryAngle, SlidesToTheBlockerAheadAndLeavesBackwards) {
    const AngleCase& c = GetParam();
    const int N = 9;
    // A 1x2 car in the middle; a cone two cells beyond its nose; nothing behind.
    const bool alongX = GridPlacement::AlongX(c.angle);
    const CellRect car = alongX ? CellRect{3, 4, 5, 5} : CellRect{4, 3, 5, 5};
    const glm::ivec2 front = c.forwardStep.x + c.forwardStep.y > 0
                                 ? glm::ivec2{car.x1 - 1, car.y1 - 1} + c.forwardStep
                                 : glm::ivec2{car.x0, car.y0} + c.forwardStep;
    const glm::ivec2 cone = front + c.forwardStep * 2;
    const Board b = Board::FromPieces(N, N, {At(car, c.angle, N)}, {Cone(cone.x, cone.y, N)});
    BoardState s = b.Start();

    const Board::Slide forward = b.SlideCar(s, 0, 1, GatePhase::Any);
    ASSERT_EQ(forward.kind, Board::SlideKind::Stop);
    ASSERT_TRUE(b.Apply(s, {0, 1}));
    const CellRect moved{car.x0 + 2 * c.forwardStep.x, car.y0 + 2 * c.forwardStep.y,
                         car.x1 + 2 * c.forwardStep.x, car.y1 + 2 * c.forwardStep.y};
    EXPECT_EQ(b.CarCells(s, 0), moved);
    // Nose against the cone: a second swipe forward does nothing.
    EXPECT_FALSE(b.Apply(s, {0, 1}));
    EXPECT_EQ(b.SlideCar(s, 0, -1, GatePhase::Any).kind, Board::SlideKind::Exit);
    ASSERT_TRUE(b.Apply(s, {0, -1}));
    EXPECT_TRUE(b.IsEmpty(s));

    EXPECT_EQ(b.Swipe(0, 1), c.forwardSwipe);
    EXPECT_EQ(b.DirectionOf(0, c.forwardSwipe), 1);
    const glm::vec3 w = b.WorldDirection(0, 1);
    EXPECT_EQ(w, GridPlacement::Forward(static_cast<float>(c.angle)));
}

using D = TutorialInfo::SwipeDirection;
INSTANTIATE_TEST_SUITE_P(
    Angles, SwipeEveryAngle,
    ::testing::Values(AngleCase{0, {0, -1}, D::Top}, AngleCase{90, {1, 0}, D::Right},
                      AngleCase{180, {0, 1}, D::Down}, AngleCase{270, {-1, 0}, D::Left},
                      AngleCase{-90, {-1, 0}, D::Left}, AngleCase{-180, {0, 1}, D::Down},
                      AngleCase{-270, {1, 0}, D::Right}),
    [](const auto& info) {
        const int a = info.param.angle;
        return (a < 0 ? "minus" : "") + std::to_string(a < 0 ? -a : a);
    });

TEST(Swipe, DragDeltasMatchTheTouchConvention) {
    using D = TutorialInfo::SwipeDirection;
    // A positive component moves the car towards the negative world axis.
    EXPECT_EQ(Board::DragDelta(D::Left, 80), glm::vec2(80, 0));
    EXPECT_EQ(Board::DragDelta(D::Right, 80), glm::vec2(-80, 0));
    EXPECT_EQ(Board::DragDelta(D::Down, 80), glm::vec2(0, 80));
    EXPECT_EQ(Board::DragDelta(D::Top, 80), glm::vec2(0, -80));
}

TEST(Swipe, StopsOnTheCellBeforeAnotherCarAndNotAtAllWhenTouching) {
    // Row 0: A A . . B B  (both noses to the right)
    const Board b = Board::FromPieces(6, 1, {At({0, 0, 2, 1}, 90, 1), At({4, 0, 6, 1}, 90, 1)}, {});
    BoardState s = b.Start();
    EXPECT_EQ(b.Moves(s).size(), 4u);
    ASSERT_TRUE(b.Apply(s, {0, 1}));
    EXPECT_EQ(b.CarCells(s, 0), (CellRect{2, 0, 4, 1}));
    EXPECT_FALSE(b.Apply(s, {0, 1}));   // nose on B
    EXPECT_FALSE(b.Apply(s, {1, -1}));  // B's tail on A
    ASSERT_TRUE(b.Apply(s, {1, 1}));    // B leaves to the right
    EXPECT_EQ(s.Get(1), BoardState::GONE);
    ASSERT_TRUE(b.Apply(s, {0, 1}));
    EXPECT_TRUE(b.IsEmpty(s));
    EXPECT_FALSE(b.Apply(s, {0, 1}));  // a car that has left does not move
}

TEST(Swipe, AWideCarIsStoppedByAPieceInEitherOfItsLanes) {
    // A 2x3 truck across rows 1-2, nose right; a cone ahead in row 2 only.
    const Board b = Board::FromPieces(8, 4, {At({0, 1, 3, 3}, 90, 4)}, {Cone(6, 2, 4)});
    BoardState s = b.Start();
    ASSERT_TRUE(b.Apply(s, {0, 1}));
    EXPECT_EQ(b.CarCells(s, 0), (CellRect{3, 1, 6, 3}));
}

TEST(Swipe, PedestrianMarkersAreNotObstacles) {
    MovableObject car{"Car", 0, {1, 2}, 0};
    Obstacle person{"Pedestrian", {1, 1}, false, {}, 9};
    Obstacle cone{"Cone", {1, 1}, false, {}, 0};
    Level level;
    level.size = {1, 5};
    level.movableObjects = {{&car, {0, 3}, 0}};  // rows 3-4, nose up
    level.obstacles = {{&person, {0, 1}, 0}};
    Board b = Board::FromLevel(level);
    EXPECT_EQ(b.SlideCar(b.Start(), 0, 1, GatePhase::Any).kind, Board::SlideKind::Exit);
    level.obstacles = {{&cone, {0, 1}, 0}};
    b = Board::FromLevel(level);
    const auto slide = b.SlideCar(b.Start(), 0, 1, GatePhase::Any);
    EXPECT_EQ(slide.kind, Board::SlideKind::Stop);
    EXPECT_EQ(slide.to, 2);
}

// The pedestrian paces its path for ever: a swipe that would rest a car on it, or sweep a whole
// straight run of it, can never be made safely.
struct WalkCase {
    const char* name;
    std::vector<glm::ivec2> walk;
    int direction;  // of the car: column 1, rows 4-5 of a 3x8 board, nose up; a cone at row 0
    Board::SlideKind kind;
};

class WalkRules : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkRules, SwipesThatMustMeetThePedestrianAreOutOfTheModel) {
    const WalkCase& c = GetParam();
    const int H = 8;
    Board b = Board::FromPieces(3, H, {At({1, 4, 2, 6}, 0, H)}, {Cone(1, 0, H)});
    b.SetWalk(c.walk);
    EXPECT_EQ(b.SlideCar(b.Start(), 0, c.direction, GatePhase::Any).kind, c.kind);
    const std::vector<Move> moves = b.Moves(b.Start());
    const bool listed = std::any_of(moves.begin(), moves.end(),
                                    [&](const Move& m) { return m.direction == c.direction; });
    EXPECT_EQ(listed, c.kind != Board::SlideKind::Blocked);
}

using K = Board::SlideKind;
INSTANTIATE_TEST_SUITE_P(
    Walks, WalkRules,
    ::testing::Values(
        // Up the car stops under the cone, at rows 1-2.
        WalkCase{"CrossingARunIsLeftToTiming", {{0, 3}, {2, 3}}, 1, K::Stop},
        WalkCase{"RestingOnThePathIsNot", {{0, 2}, {2, 2}}, 1, K::Blocked},
        WalkCase{"ThePathAlongTheLaneIsSweptWhole", {{1, 6}, {1, 7}}, -1, K::Blocked},
        WalkCase{"APartOfTheLaneRunStaysFree", {{1, 7}, {2, 7}}, -1, K::Exit},
        WalkCase{"AStandingPedestrianIsAlwaysThere", {{1, 7}}, -1, K::Blocked},
        WalkCase{"OneWholeRunOfACornerIsEnough", {{0, 6}, {1, 6}, {1, 7}}, -1, K::Blocked},
        WalkCase{"NoWalkNoRule", {}, -1, K::Exit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Walk, ComesFromTheLevelOnlyWithAPedestrianOnItsFirstPoint) {
    MovableObject car{"Car", 0, {1, 2}, 0};
    Obstacle person{"Pedestrian", {1, 1}, false, {}, 9};
    Level level;
    level.size = {2, 5};
    level.movableObjects = {{&car, {0, 3}, 0}};  // column 0, rows 3-4, nose up
    level.wayPoints = {{0, 0}, {0, 1}};
    level.obstacles = {{&person, {0, 0}, 0}};
    EXPECT_EQ(Board::FromLevel(level)
                  .SlideCar(Board::FromLevel(level).Start(), 0, 1, GatePhase::Any)
                  .kind,
              Board::SlideKind::Blocked);
    level.obstacles = {{&person, {1, 1}, 0}};  // no pedestrian stands anywhere
    EXPECT_TRUE(Board::FromLevel(level).WalkRuns().empty());
}

TEST(Walk, CrookedOrOffTheGridPathsAreRefused) {
    Board b = Board::FromPieces(4, 4, {}, {});
    EXPECT_THROW(b.SetWalk({{0, 0}, {2, 2}}), BoardError);
    EXPECT_THROW(b.SetWalk({{0, 0}, {0, 4}}), BoardError);
    b.SetWalk({{0, 0}, {0, 3}, {3, 3}});
    EXPECT_EQ(b.WalkRuns().size(), 2u);
}

TEST(Gate, BlocksWhileClosedLetsThroughWhileOpenAndCannotCloseOnACar) {
    // Row 0: A A . + . # ; the gate at column 3, a cone at column 5.
    const Board b =
        Board::FromPieces(6, 1, {At({0, 0, 2, 1}, 90, 1)}, {Cone(5, 0, 1)}, {Cone(3, 0, 1)});
    BoardState s = b.Start();
    std::vector<Move> forward;
    for (const Move& m : b.Moves(s)) {
        if (m.direction > 0) forward.push_back(m);
    }
    ASSERT_EQ(forward.size(), 2u);  // with the gate closed, and with it open
    const std::vector<Move> moves = forward;
    EXPECT_EQ(moves[0].gate, GatePhase::Closed);
    EXPECT_EQ(moves[1].gate, GatePhase::Open);
    BoardState closed = s, open = s;
    ASSERT_TRUE(b.Apply(closed, moves[0]));
    EXPECT_EQ(b.CarCells(closed, 0), (CellRect{1, 0, 3, 1}));
    ASSERT_TRUE(b.Apply(open, moves[1]));
    EXPECT_EQ(b.CarCells(open, 0), (CellRect{3, 0, 5, 1}));  // resting in the open gate
    // The gate stays open under the car: backing out does not depend on it.
    const auto back = b.Moves(open);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].direction, -1);
    EXPECT_EQ(back[0].gate, GatePhase::Any);
}

TEST(Frozen, BoxedInCarsAreFoundAndMovableOnesAreNot) {
    // # A A B B # : two cars nose to nose between cones never move.
    const Board boxed = Board::FromPieces(6, 1, {At({1, 0, 3, 1}, 90, 1), At({3, 0, 5, 1}, 270, 1)},
                                          {Cone(0, 0, 1), Cone(5, 0, 1)});
    EXPECT_TRUE(boxed.HasFrozenCars(boxed.Start()));
    // # A A . # : the car can step, so it is not frozen (though it can never leave).
    const Board pocket =
        Board::FromPieces(5, 1, {At({1, 0, 3, 1}, 90, 1)}, {Cone(0, 0, 1), Cone(4, 0, 1)});
    EXPECT_FALSE(pocket.HasFrozenCars(pocket.Start()));
    // Held between a cone and a car that can leave: not frozen.
    const Board freed =
        Board::FromPieces(6, 2, {At({1, 0, 3, 1}, 90, 2), At({3, 0, 4, 2}, 0, 2)}, {Cone(0, 0, 2)});
    EXPECT_FALSE(freed.HasFrozenCars(freed.Start()));
}

TEST(Greedy, TakesOutEveryCarThatCanLeaveInAnyOrder) {
    // Column of three upright cars: the top leaves up, the bottom down, then the middle.
    const Board b = Board::FromPieces(
        1, 6, {At({0, 2, 1, 4}, 0, 6), At({0, 0, 1, 2}, 0, 6), At({0, 4, 1, 6}, 0, 6)}, {});
    std::vector<Move> exits;
    EXPECT_TRUE(b.IsEmpty(b.GreedyExits(b.Start(), &exits)));
    EXPECT_EQ(exits.size(), 3u);
    BoardState replay = b.Start();
    for (const Move& m : exits) {
        ASSERT_TRUE(b.Apply(replay, m));
        EXPECT_EQ(replay.Get(m.car), BoardState::GONE);
    }
}

TEST(BoardErrors, PiecesOutsideOrOnTopOfEachOtherAreRefused) {
    EXPECT_THROW(Board::FromPieces(3, 3, {{{1, 2}, {2, 2}, 0}}, {}), BoardError);  // rows 2-3
    EXPECT_THROW(Board::FromPieces(3, 3, {At({0, 0, 1, 2}, 0, 3)}, {Cone(0, 1, 3)}), BoardError);
    EXPECT_THROW(Board::FromPieces(17, 3, {}, {}), BoardError);
}

// Positions are 4 bits beside GONE (15): on a 16-cell lane a car of two cells stands on 14 at
// most, so the largest board still packs; a one-cell car there could stand on 15 and is refused.
TEST(BoardErrors, SixteenCellLanesHoldCarsOfTwoCellsAndRefuseShorterOnes) {
    const Board b = Board::FromPieces(16, 1, {At({14, 0, 16, 1}, 90, 1)}, {Cone(0, 0, 1)});
    BoardState s = b.Start();
    EXPECT_EQ(s.Get(0), 14);
    int stopped = -1;
    for (int direction : {1, -1}) {
        BoardState t = s;
        if (b.Apply(t, {0, direction}) && t.Get(0) != BoardState::GONE) stopped = t.Get(0);
    }
    EXPECT_EQ(stopped, 1);  // against the cone on cell 0
    EXPECT_NO_THROW(Board::FromPieces(16, 16, {At({0, 14, 1, 16}, 0, 16)}, {}));
    EXPECT_THROW(Board::FromPieces(16, 1, {At({3, 0, 4, 1}, 90, 1)}, {}), BoardError);
    EXPECT_NO_THROW(Board::FromPieces(15, 1, {At({3, 0, 4, 1}, 90, 1)}, {}));
}


// A board rebuilt in place (the jam check reuses one after every swipe) must be the board
// FromPieces makes: nothing of the bigger board it held before (cars, cones, a gate, a walk)
// may remain.
TEST(Rebuild, InPlaceGivesTheSameBoardAsFromPieces) {
    Board reused = Board::FromPieces(
        8, 6, {At({0, 0, 2, 1}, 90, 6), At({4, 2, 5, 4}, 0, 6), At({6, 3, 8, 4}, 90, 6)},
        {Cone(3, 0, 6), Cone(7, 5, 6)}, {Cone(2, 3, 6)});
    reused.SetWalk({{0, 3}, {4, 3}});
    reused.Reserve(64, 64, 8, 32);

    const std::vector<PlacedPiece> cars = {At({1, 1, 3, 2}, 90, 4), At({0, 2, 1, 4}, 0, 4)};
    const std::vector<PlacedPiece> cones = {Cone(3, 3, 4)};
    reused.Rebuild(5, 4, cars, cones, {}, {7, 9});
    const Board fresh = Board::FromPieces(5, 4, cars, cones, {}, {7, 9});

    EXPECT_EQ(reused.Width(), fresh.Width());
    EXPECT_EQ(reused.Height(), fresh.Height());
    EXPECT_FALSE(reused.HasGates());
    EXPECT_TRUE(reused.WalkRuns().empty());
    ASSERT_EQ(reused.CarCount(), fresh.CarCount());
    for (int i = 0; i < fresh.CarCount(); ++i) EXPECT_EQ(reused.Cars()[i].id, fresh.Cars()[i].id);
    EXPECT_EQ(reused.Render(reused.Start()), fresh.Render(fresh.Start()));
    // Every swipe from every state one swipe away slides the same (walk, obstacles and lanes).
    std::vector<BoardState> states = {fresh.Start()};
    for (const Move& m : fresh.Moves(fresh.Start())) {
        BoardState s = fresh.Start();
        fresh.Apply(s, m);
        states.push_back(s);
    }
    for (const BoardState& s : states) {
        EXPECT_EQ(reused.Moves(s), fresh.Moves(s)) << fresh.Render(s);
        EXPECT_EQ(reused.HasFrozenCars(s), fresh.HasFrozenCars(s));
        EXPECT_EQ(reused.GreedyExits(s), fresh.GreedyExits(s));
        Board::Occupancy a, b;
        reused.Fill(s, a, nullptr);
        fresh.Fill(s, b, nullptr);
        EXPECT_EQ(reused.IndependentExit(s, a), fresh.IndependentExit(s, b));
    }
}

}  // namespace
}  // namespace levels
