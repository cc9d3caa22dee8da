// SwipeSweep: the ground a swiped car covers, physics step by physics step - it speeds up along
// its lane from rest until it strikes what the model says stops it, or until it reaches the
// park's edge and turns onto the road (a long car's tail swings back over the edge cells as it
// turns) - and whether a pedestrian can meet it on the way. A car is dangerous only while it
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
    // How near the pedestrian's centre may come to the car's cells on either axis: half its
    // trigger box (0.225) less the inset of the car's collider (0.05) is where they touch; the
    // rest is margin. A turning car is measured in its own frame, with more margin for the
    // pedestrian's corners.
    static constexpr float PEDESTRIAN_REACH = 0.2f;
    static constexpr float TURNING_REACH = 0.3f;
    // Frames the pedestrian may be behind the forecast (it sometimes stands a frame longer at a
    // turn of its walk) or ahead of it.
    static constexpr int LATE_FRAMES = 2;
    static constexpr int EARLY_FRAMES = 1;
    // The gap of two colliders meeting (each is inset from its cells).
    static constexpr float CONTACT_GAP = 0.1f;
    // How far past its cell the bounce carries a car that struck something.
    static constexpr float BOUNCE = 0.3f;
    // The exit route: a car drives to the edge (a reversing one this far beyond it) and turns
    // onto the road, forwards on a quarter circle of this radius, in reverse on two short arcs.
    static constexpr float REVERSE_EXTRA = 2.5f;
    static constexpr float TURN_RADIUS = 2.5f;
    static constexpr float REVERSE_TURN_ACCELERATION = 400.0f;
    static constexpr float FIXED_STEP = 0.02f;
    static constexpr float FRAME = 1.0f / 60.0f;

    // The car's footprint at one moment: centre and forward axis on the ground (x, z), half its
    // length and width; and the frame (from now, 1 = the next frame) it stands so in.
    struct Pose {
        int frame = 0;
        engine::Vec2 centre{0.0f};
        engine::Vec2 forward{0.0f, 1.0f};
        float halfLength = 1, halfWidth = 0.5f;
        bool turning = false;
        // Ground rectangle (x0, z0, x1, z1) of a car that is not turning.
        engine::Vec4 Rect() const;
    };

    // The swipe `move` from `state`, for a car of this acceleration and top speed.
    static SwipeSweep Of(const levels::Board& board, const levels::BoardState& state,
                         const levels::Move& move, float acceleration, float maxSpeed);

    // Physics steps in each of the next frames (index 0 = the next frame) at a steady frame
    // time, given the time the fixed-step clock is behind the frame clock now.
    static std::vector<int> Schedule(int frames, double behind, float frameTime = FRAME);

    bool Exits() const { return exits_; }
    // How far the car drives straight: to its stop (the model's cell and the collider gap), or
    // for an exit until its centre is at the turning point.
    float Distance() const { return distance_; }
    // Travel after n physics steps of driving.
    float TravelAfter(int steps) const;
    // The car's poses, step by step (and frame by frame through an exit's turn), when it starts
    // in frame `startFrame` (the drag crosses the swipe threshold then) on this schedule, up to
    // the end of the move. frameTime: the frames' length, the one the schedule was made with.
    std::vector<Pose> Drive(const std::vector<int>& steps, int startFrame,
                            float frameTime = FRAME) const;
    // Frames from now until the car is harmless (the last pose's frame).
    int FramesBusy(const std::vector<int>& steps, int startFrame, float frameTime = FRAME) const;

    // Whether some pose of the drive comes within reach of where the pedestrian may be at the
    // end of the frame before.
    bool Meets(const PedestrianForecast& pedestrian, const std::vector<int>& steps, int startFrame,
               float frameTime = FRAME) const;

private:
    void Turn(std::vector<Pose>& poses, Pose pose, float speed, int frame, float frameTime) const;

    engine::Vec2 centre_{0.0f};     // footprint centre at the start (x, z)
    engine::Vec2 forward_{0.0f};    // the car's own forward axis
    engine::Vec2 direction_{0.0f};  // the move's world axis
    float halfLength_ = 1, halfWidth_ = 0.5f;
    float acceleration_ = 0, maxSpeed_ = 0;
    float distance_ = 0;
    bool exits_ = false;
    bool backwards_ = false;
};
