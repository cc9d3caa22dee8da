// FramePacer: how long a windowed frame should take. The target frame rate of the start-up
// (60 when none is set) while the window is seen or something moves; a slow idle rate while
// the window is hidden or unfocused and nothing animates, so a game left in the background
// costs next to nothing. The wait itself is the caller's (a sleep before the next frame).
#pragma once

namespace engine {

struct FrameConditions {
    int targetFps = 0;  // <= 0: the default
    bool visible = true;
    bool focused = true;
    bool animating = false;
};

class FramePacer {
public:
    static constexpr int kDefaultFps = 60;
    static constexpr int kIdleFps = 10;

    // Seconds one frame should last under these conditions.
    static double FrameSeconds(const FrameConditions& c);
    // Seconds to wait before the next frame, `elapsed` seconds after the last one began.
    static double WaitSeconds(const FrameConditions& c, double elapsed);
};

}  // namespace engine
