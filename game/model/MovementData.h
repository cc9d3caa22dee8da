// MovementData: one step of a moving obstacle's loop (target of its moving part, blocking or not).
#pragma once

#include <glm/vec3.hpp>

struct MovementData {
    int easeFunction = 0;         // EaseType number, 0..30
    float duration = 0.0f;        // seconds
    glm::vec3 position{0.0f};     // target local position of the moving part
    bool isInteractable = false;  // the blocking collider is on during this step

    bool operator==(const MovementData&) const = default;
};
