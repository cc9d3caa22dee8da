// GateWatch: follows the moving gates of the running level frame by frame - whether each one
// blocks now and since when - so that a swipe relying on a gate phase goes only when that phase
// will last until the car is through.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "tools/levels/Board.h"

class ObstacleController;

class GateWatch {
public:
    // Looks at every gate of the spawner's live list; call once per frame.
    void Update(double now);
    // Forgets the gates (a new level).
    void Clear() { gates_.clear(); }

    // Whether every gate is in `phase` now and stays so for at least `seconds`. Always true for
    // GatePhase::Any; false while a gate's phase start has not been seen yet. A gate with a car
    // standing in it stays open and counts as holding either phase.
    bool Holds(levels::GatePhase phase, float seconds, double now) const;
    bool Any() const { return !gates_.empty(); }

private:
    struct Gate {
        engine::Ref<ObstacleController> controller;
        bool blocking = false;
        std::optional<double> since;  // game time the current phase was first seen
        float closedSeconds = 0;      // length of the blocking phase of its loop
        float openSeconds = 0;
    };
    std::vector<Gate> gates_;
};
