// The ground a swiped car covers over time, and the pedestrian forecast it is checked against.
#include <gtest/gtest.h>

#include "game/autoplay/PedestrianForecast.h"
#include "game/autoplay/SwipeSweep.h"
#include "tools/levels/Board.h"

namespace {

using engine::Vec3;
using levels::Board;
using levels::GatePhase;
using levels::Move;
using levels::PlacedPiece;

constexpr float ACCELERATION = 120.0f;
constexpr float MAX_SPEED = 28.0f;

// One upright car (1 x 2, angle 0: forward is world +z, i.e. towards row 0) in a 4 x 8 park,
// anchored on row 5 of column 1 and covering rows 5..6 (world z 1..3), with a cone on row 1 of
// the same column.
Board UprightCarAndCone() {
    return Board::FromPieces(4, 8, {PlacedPiece{{1, 2}, {1, 5}, 0}},
                             {PlacedPiece{{1, 1}, {1, 1}, 0}});
}

// Physics steps of the coming frames as the game runs them headless: the fixed clock starts
// level with the frame clock.
std::vector<int> Steps() {
    return SwipeSweep::Schedule(180, 0.0);
}
constexpr int START = 4;  // the drag's third move, in the fourth frame

TEST(SwipeSweepTest, TravelFollowsThePhysicsStepsUpToTheTopSpeed) {
    const Board board = UprightCarAndCone();
    const SwipeSweep s =
        SwipeSweep::Of(board, board.Start(), Move{0, 1, GatePhase::Any}, ACCELERATION, MAX_SPEED);
    EXPECT_FLOAT_EQ(s.TravelAfter(0), 0.0f);
    // One step: speed 2.4, travel 0.048; two steps: 0.048 + 0.096.
    EXPECT_NEAR(s.TravelAfter(1), 0.048f, 1e-5f);
    EXPECT_NEAR(s.TravelAfter(2), 0.144f, 1e-5f);
    // Past the ramp (12 steps to 28 u/s) every step adds 0.56.
    EXPECT_NEAR(s.TravelAfter(25) - s.TravelAfter(24), 0.56f, 1e-4f);
}

TEST(SwipeSweepTest, ScheduleRunsFiftyStepsInSixtyFrames) {
    const std::vector<int> steps = SwipeSweep::Schedule(60, 0.0);
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 6),
              (std::vector<int>{0, 1, 1, 1, 1, 1}));
    int total = 0;
    for (int n : steps) total += n;
    EXPECT_EQ(total, 50);
    // A fixed clock already 0.019 s behind steps in the very next frame.
    EXPECT_EQ(SwipeSweep::Schedule(1, 0.019)[0], 1);
}

struct SweepCase {
    const char* name;
    int direction;
    bool exits;
    float distance;  // straight travel: to the stop, or the centre to the turning point
    float axisZ;     // world z direction of travel
};

class SweepCaseTest : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepCaseTest, StopsAtTheModelsCellOrTurnsOntoTheRoad) {
    const SweepCase& c = GetParam();
    const Board board = UprightCarAndCone();
    const SwipeSweep s = SwipeSweep::Of(board, board.Start(), Move{0, c.direction, GatePhase::Any},
                                        ACCELERATION, MAX_SPEED);
    EXPECT_EQ(s.Exits(), c.exits);
    EXPECT_NEAR(s.Distance(), c.distance, 1e-4f);
    const std::vector<SwipeSweep::Pose> poses = s.Drive(Steps(), START);
    ASSERT_GE(poses.size(), 2u);
    // The first step runs in the frame the drag crosses the threshold; the car starts centred
    // on column 1, world z 2.
    EXPECT_EQ(poses.front().frame, START);
    EXPECT_NEAR(poses.front().centre.x, 1.5f, 1e-5f);
    EXPECT_NEAR(poses.front().centre.y, 2.0f + c.axisZ * 0.048f, 1e-5f);
    auto straight = poses.end();
    while (straight != poses.begin() && (straight - 1)->turning) --straight;
    ASSERT_NE(straight, poses.begin());
    const SwipeSweep::Pose& reached = *(straight - (c.exits ? 1 : 2));
    EXPECT_NEAR(reached.centre.y - 2.0f, c.axisZ * c.distance, 1e-4f);
    if (c.exits) {
        // Then the turn onto the road: a quarter of the car's heading, frame by frame.
        ASSERT_NE(straight, poses.end());
        const engine::Vec2 before = reached.forward, after = poses.back().forward;
        EXPECT_NEAR(before.x * after.x + before.y * after.y, 0.0f, 1e-3f);
    } else {
        // One step later the move is over, the bounce a little past the cell.
        EXPECT_NEAR(poses.back().centre.y - 2.0f,
                    c.axisZ * (c.distance - SwipeSweep::CONTACT_GAP + SwipeSweep::BOUNCE), 1e-4f);
    }
    EXPECT_EQ(s.FramesBusy(Steps(), START), poses.back().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, SweepCaseTest,
    testing::Values(
        // Forward towards row 0: the cone on row 1 stops it on rows 2..3 (three cells on).
        SweepCase{"ForwardToTheCone", 1, false, 3.0f + SwipeSweep::CONTACT_GAP, 1},
        // Backwards out: its centre (world z 2) to the edge and the reverse run beyond it.
        SweepCase{"BackwardsOut", -1, true, 2.0f + SwipeSweep::REVERSE_EXTRA, -1}),
    [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

TEST(SwipeSweepTest, ALongCarsTailSwingsOverTheEdgeRowAsItTurnsOntoTheRoad) {
    // A bus (1 x 4) drives up column 3 of a 15 x 15 park and turns right onto the top road; as
    // it turns its tail swings left over row 0, where a pedestrian stands beside the lane.
    const Board board = Board::FromPieces(15, 15, {PlacedPiece{{1, 4}, {3, 6}, 0}}, {});
    const SwipeSweep s =
        SwipeSweep::Of(board, board.Start(), Move{0, 1, GatePhase::Any}, ACCELERATION, MAX_SPEED);
    ASSERT_TRUE(s.Exits());
    const std::vector<Vec3> one = {{2.43f, 0, 14.5f}};
    EXPECT_TRUE(s.Meets(PedestrianForecast(one, {2.43f, 0, 14.5f}, 0, true, 2), Steps(), START));
    // Two cells away the swing passes it by.
    EXPECT_FALSE(s.Meets(PedestrianForecast(one, {1.5f, 0, 14.5f}, 0, true, 2), Steps(), START));
}

TEST(PedestrianForecastTest, WalksBackAndForthAlongItsPath) {
    // A path of two legs: (0, 0) -> (2, 0) -> (2, 3), 5 units long, walked at 2 units/s.
    const std::vector<Vec3> path = {{0, 0, 0}, {2, 0, 0}, {2, 0, 3}};
    const PedestrianForecast ahead(path, {1, 0, 0}, +1, false, 2.0f);
    std::vector<Vec3> at;
    ahead.At(0.5f, at);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(at[0].z, 0.0f, 1e-5f);
    ahead.At(2.0f, at);  // 4 units on: 1 to the corner, 3 up the second leg, at its end
    EXPECT_NEAR(at[0].z, 3.0f, 1e-5f);
    ahead.At(2.5f, at);  // turned round at the end: 1 unit back down
    EXPECT_NEAR(at[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(at[0].z, 2.0f, 1e-5f);

    const PedestrianForecast back(path, {1, 0, 0}, -1, false, 2.0f);
    back.At(1.0f, at);  // 1 unit to the start, a frame standing there, then out again
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].x, 1.0f - 2.0f * PedestrianForecast::START_DWELL, 1e-5f);
}

TEST(PedestrianForecastTest, StandingStillMayGoEitherWayUnlessHeld) {
    const std::vector<Vec3> path = {{0, 0, 0}, {4, 0, 0}};
    std::vector<Vec3> at;
    PedestrianForecast(path, {2, 0, 0}, 0, false, 2.0f).At(0.5f, at);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(std::min(at[0].x, at[1].x), 1.0f, 1e-5f);
    EXPECT_NEAR(std::max(at[0].x, at[1].x), 3.0f, 1e-5f);
    PedestrianForecast(path, {2, 0, 0}, 0, true, 2.0f).At(5.0f, at);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].x, 2.0f, 1e-5f);
}

TEST(PedestrianForecastTest, HeadingIsTheWayAlongThePath) {
    const std::vector<Vec3> path = {{0, 0, 0}, {2, 0, 0}, {2, 0, 3}};
    EXPECT_EQ(PedestrianForecast::Heading(path, {2, 0, 1}, {2, 0, 1.1f}), 1);
    EXPECT_EQ(PedestrianForecast::Heading(path, {1.1f, 0, 0}, {1, 0, 0}), -1);
    EXPECT_EQ(PedestrianForecast::Heading(path, {1, 0, 0}, {1, 0, 0}), 0);
}

TEST(SwipeSweepTest, MeetsAPedestrianOnlyWhenItCanBeInTheLaneAsTheCarPasses) {
    // The car backs out through row 7 of column 1 (world z 0..1) and beyond.
    const Board board = UprightCarAndCone();
    const SwipeSweep s =
        SwipeSweep::Of(board, board.Start(), Move{0, -1, GatePhase::Any}, ACCELERATION, MAX_SPEED);
    // Standing in the lane: struck.
    const std::vector<Vec3> across = {{3.5f, 0, 0.5f}, {-3.5f, 0, 0.5f}};
    const auto meets = [&](Vec3 at, int heading, int start = START) {
        return s.Meets(PedestrianForecast(across, at, heading, false, 2), Steps(), start);
    };
    EXPECT_TRUE(s.Meets(PedestrianForecast(across, {1.5f, 0, 0.5f}, 0, true, 2), Steps(), START));
    // Walking across the lane from the far side, arriving after the car has passed: safe.
    EXPECT_FALSE(meets({3.5f, 0, 0.5f}, +1));
    // The same walk from just short of the lane: struck.
    EXPECT_TRUE(meets({2.4f, 0, 0.5f}, +1));
    // Walking away from the lane: safe.
    EXPECT_FALSE(meets({2.4f, 0, 0.5f}, -1));
    // A later start leaves the walker from the far side time to reach the lane.
    EXPECT_TRUE(meets({3.5f, 0, 0.5f}, +1, 33));
}

TEST(SwipeSweepTest, MeetsAPedestrianThatTurnsBackJustBesideTheLane) {
    // A car backing down column 9 of a 15 x 15 park and out; a pedestrian walks row 13 between
    // x 9.5 (inside the lane) and 11.5, now at 9.73 and about to turn back out of the lane. It
    // stands a few frames at the turn, so it is still beside the lane when the car comes by.
    const Board board = Board::FromPieces(15, 15, {PlacedPiece{{1, 2}, {9, 3}, 180}}, {});
    const auto down = board.DirectionOf(0, TutorialInfo::SwipeDirection::Down);
    ASSERT_TRUE(down.has_value());
    const SwipeSweep s = SwipeSweep::Of(board, board.Start(), Move{0, *down, GatePhase::Any},
                                        ACCELERATION, MAX_SPEED);
    EXPECT_TRUE(s.Exits());
    const std::vector<Vec3> row = {{9.5f, 0, 1.5f}, {11.5f, 0, 1.5f}};
    // As it happened in a shipped level: the car struck the pedestrian at x 10.17.
    EXPECT_TRUE(s.Meets(PedestrianForecast(row, {9.73f, 0, 1.5f}, -1, false, 2), Steps(), START));
    // Once it has walked well out of the lane the car passes behind it.
    EXPECT_FALSE(s.Meets(PedestrianForecast(row, {10.6f, 0, 1.5f}, +1, false, 2), Steps(), START));
}

// On a loaded machine frames come slower: the drag's frames then take longer in game time, so
// a walker from the far side that a 60 fps swipe beats reaches the lane first. The frames of
// the forecast must be counted at the pace the schedule was made for.
TEST(SwipeSweepTest, SlowFramesGiveAWalkerTheTimeTheyTakeInGameTime) {
    const Board board = UprightCarAndCone();
    const SwipeSweep s =
        SwipeSweep::Of(board, board.Start(), Move{0, -1, GatePhase::Any}, ACCELERATION, MAX_SPEED);
    const std::vector<Vec3> across = {{3.5f, 0, 0.5f}, {-3.5f, 0, 0.5f}};
    const struct {
        float frameTime;
        bool meets;
    } cases[] = {{1 / 60.0f, false},
                 {1 / 30.0f, false},
                 {1 / 10.0f, false},
                 {1 / 4.0f, true},
                 {1 / 3.0f, true}};
    for (const auto& c : cases) {
        const std::vector<int> steps = SwipeSweep::Schedule(180, 0.0, c.frameTime);
        EXPECT_EQ(s.Meets(PedestrianForecast(across, {3.5f, 0, 0.5f}, +1, false, 2), steps, START,
                          c.frameTime),
                  c.meets)
            << "frames of " << c.frameTime << " s";
    }
}

}  // namespace
