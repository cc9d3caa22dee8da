// RenderStats: what the last frame cost: draw calls, triangles, instances and CPU time.
#pragma once

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;        // mesh instances drawn in the colour pass
    int shadowDrawCalls = 0;  // part of drawCalls
    int uiDrawCalls = 0;      // part of drawCalls
    int particles = 0;
    double cpuMilliseconds = 0;  // CPU time inside Render (culling, batching, GL calls)
    int frames = 0;              // frames rendered so far

    void BeginFrame() {
        const int f = frames;
        *this = RenderStats{};
        frames = f + 1;
    }
};

}  // namespace engine
