// FinishSnap: a car's progress along its exit route: the stage reached, its pose when that
// stage began, the end point of the road it entered and the road segments still to drive.
#pragma once

#include "engine/core/MathUtil.h"

enum class FinishStage : int { WAITING = 0, MOVING_IN_PARKING = 1, ROTATING = 2, FINISHING = 3 };

struct FinishSnap {
    FinishStage stage = FinishStage::WAITING;
    engine::Vec3 position{0.0f};
    engine::Vec3 euler{0.0f};
    engine::Vec3 finishPosition{0.0f};
    int leftMoveTimes = 0;  // the route ends when this drops below 0
};
