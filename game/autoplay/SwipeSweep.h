// SwipeSweep: the ground a swiped car covers over time - it speeds up along its lane from rest
// until it strikes what the model says stops it, or until it has left the park - and whether a
// pedestrian can meet it on the way. A car is dangerous only while it moves: the physics step
// after its contact it is at rest, and the bounce that follows strikes nobody.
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
    static constexpr float PEDESTRIAN_REACH = 0.25f;
    // Frames the pedestrian may be behind the forecast where the car passes (it stands for a
    // frame or two at each turn of its walk).
    static constexpr int LATE_FRAMES = 4;
    // The gap of two colliders meeting (each is inset from its cells) and the last physics
    // step's travel into it.
    static constexpr float CONTACT_GAP = 0.1f;
    static constexpr float FIXED_STEP = 0.02f;

    // The swipe `move` from `state`, for a car of this acceleration and top speed.
    static SwipeSweep Of(const levels::Board& board, const levels::BoardState& state,
                         const levels::Move& move, float acceleration, float maxSpeed);

    // Seconds from the car's start until it is at rest or out of the park.
    float Duration() const { return duration_; }
    bool Exits() const { return exits_; }
    // How far the front travels before the car is harmless.
    float Distance() const { return distance_; }
    // Distance the car has travelled t seconds after its start (fixed physics steps).
    float TravelAt(float t) const;
    // The car's ground rectangle (x0, z0, x1, z1) t seconds after its start.
    engine::Vec4 RectAt(float t) const;

    // Whether the car, starting `delay` seconds from now, can come within PEDESTRIAN_REACH of
    // where the pedestrian may be.
    bool Meets(const PedestrianForecast& pedestrian, float delay) const;

private:
    engine::Vec4 rect_{0.0f};       // ground rectangle at the start
    engine::Vec3 direction_{0.0f};  // world axis of the move
    float acceleration_ = 0, maxSpeed_ = 0;
    float distance_ = 0;
    float duration_ = 0;
    bool exits_ = false;
};
