// SwipeSweep: the ground a swiped car covers, physics step by physics step - it speeds up along
// its lane from rest until it strikes what the model says stops it, or until it has left the
// park - and whether a pedestrian can meet it on the way. A car is dangerous only while it
// moves: the physics step after its contact it is at rest, and the bounce that follows strikes
// nobody. Contacts are found right after each physics step, before the frame moves the
// pedestrian, so a step meets the pedestrian where the previous frame left it.
#pragma once

#include <vector>

#include "engine/core/MathUtil.h"
#include "tools/levels/Board.h"

class PedestrianForecast;

class SwipeSweep {
public:
    // World units beyond the park's edge that a leaving car still drives straight (a car that
    // backs out runs 2.5 past the edge before it turns).
    static constexpr float EXIT_RUN = 3.0f;
    // How near the pedestrian's centre may come to the car's cells on either axis: half its
    // trigger box (0.225) less the inset of the car's collider (0.05) is where they touch; the
    // rest is margin.
    static constexpr float PEDESTRIAN_REACH = 0.2f;
    // Frames the pedestrian may be behind the forecast (it sometimes stands a frame longer at a
    // turn of its walk) or ahead of it.
    static constexpr int LATE_FRAMES = 2;
    static constexpr int EARLY_FRAMES = 1;
    // The gap of two colliders meeting (each is inset from its cells).
    static constexpr float CONTACT_GAP = 0.1f;
    static constexpr float FIXED_STEP = 0.02f;
    static constexpr float FRAME = 1.0f / 60.0f;

    // The car's ground rectangle (x0, z0, x1, z1) after one physics step, and the frame (from
    // now, 1 = the next frame) the step runs in.
    struct Pose {
        int frame = 0;
        engine::Vec4 rect{0.0f};
    };

    // The swipe `move` from `state`, for a car of this acceleration and top speed.
    static SwipeSweep Of(const levels::Board& board, const levels::BoardState& state,
                         const levels::Move& move, float acceleration, float maxSpeed);

    // Physics steps in each of the next frames (index 0 = the next frame) at a steady frame
    // time, given the time the fixed-step clock is behind the frame clock now.
    static std::vector<int> Schedule(int frames, double behind, float frameTime = FRAME);

    bool Exits() const { return exits_; }
    // How far the front travels before the car is harmless.
    float Distance() const { return distance_; }
    // Travel after n physics steps of driving.
    float TravelAfter(int steps) const;
    // The car's poses, step by step, when it starts in frame `startFrame` (the drag crosses the
    // swipe threshold then) on this schedule, up to the step after the one that ends the move.
    std::vector<Pose> Drive(const std::vector<int>& steps, int startFrame) const;
    // Frames from now until the car is harmless (the last pose's frame).
    int FramesBusy(const std::vector<int>& steps, int startFrame) const;

    // Whether some step of the drive comes within PEDESTRIAN_REACH of where the pedestrian
    // may be at the end of the frame before.
    bool Meets(const PedestrianForecast& pedestrian, const std::vector<int>& steps,
               int startFrame) const;

private:
    engine::Vec4 rect_{0.0f};       // ground rectangle at the start
    engine::Vec3 direction_{0.0f};  // world axis of the move
    float acceleration_ = 0, maxSpeed_ = 0;
    float distance_ = 0;
    bool exits_ = false;
};
