// CollisionData: one stage of the tilt a struck car, obstacle or pedestrian plays.
#pragma once

struct CollisionData {
    int easeFunction = 0;   // EaseType number, 0..30
    float duration = 0.0f;  // seconds
    float offset = 0.0f;    // tilt in degrees

    int EaseFunction() const { return easeFunction; }
    float Duration() const { return duration; }
    float Offset() const { return offset; }
};
