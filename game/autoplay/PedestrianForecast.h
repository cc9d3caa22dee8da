// PedestrianForecast: where a pedestrian can be in the next seconds. A pedestrian walks its path
// of way points back and forth at a fixed speed; the forecast follows the path from where it
// stands in the way it was last seen walking. A pedestrian standing still (held by a car, or
// at a turn) may set off either way, so both are forecast, unless a car that stays put holds it.
#pragma once

#include <vector>

#include "engine/core/MathUtil.h"

class PedestrianForecast {
public:
    // The walk stands a frame at its first way point before it sets off again.
    static constexpr float START_DWELL = 1.0f / 60.0f;

    // What the forecast knows: the path (world points), where the pedestrian is, which way
    // along the path it was last seen moving (+1 towards the path's end, -1 towards its start,
    // 0 not moving) and whether it is held in place for the whole forecast.
    PedestrianForecast(std::vector<engine::Vec3> path, engine::Vec3 position, int heading,
                       bool held, float speed);

    // The places it can be at t seconds from now (one or two).
    void At(float t, std::vector<engine::Vec3>& out) const;

    // The way along the path a pedestrian moves that went from `before` to `now` (+1, -1, 0).
    static int Heading(const std::vector<engine::Vec3>& path, engine::Vec3 before,
                       engine::Vec3 now);

private:
    // Distance along the path of its point nearest to p.
    float Project(engine::Vec3 p) const;
    engine::Vec3 PointAt(float s) const;
    // The place after walking `distance` from s0 in direction `dir`, turning at the ends.
    engine::Vec3 Walk(float s0, int dir, float distance) const;

    std::vector<engine::Vec3> path_;
    std::vector<float> along_;  // distance along the path at each point
    engine::Vec3 position_;
    float s0_ = 0;
    int heading_ = 0;
    bool held_ = false;
    float speed_ = 2;
};
