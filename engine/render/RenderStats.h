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
    // Wall time of each pass, finished before the next starts; filled only when the backend
    // is asked to time its passes (that waiting costs the overlap a driver would have).
    double shadowMs = 0, sceneMs = 0, upscaleMs = 0, uiMs = 0;

    void BeginFrame() {
        const int f = frames;
        *this = RenderStats{};
        frames = f + 1;
    }
};

}  // namespace engine
