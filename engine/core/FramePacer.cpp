/*
 * Turns the state of the window into a frame length and subtracts the time already spent, stopping
 * at zero when the frame ran late.
 */
#include "engine/core/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::FrameSeconds(const FrameConditions& c) {
    const bool idle = (!c.visible || !c.focused) && !c.animating;
    const int target = c.targetFps > 0 ? c.targetFps : kDefaultFps;
    // A target below the idle rate is kept: 5 stays 5 when idle.
    return 1.0 / (idle ? std::min(kIdleFps, target) : target);
}

double FramePacer::WaitSeconds(const FrameConditions& c, double elapsed) {
    return std::max(0.0, FrameSeconds(c) - elapsed);
}

}  // namespace engine
