// FrameCounter: shared bookkeeping of what a frame draws, so both backends report the same
// RenderStats: shadow and colour batches, the particle batch and the UI batches.
#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace ui {
struct DrawList;
}

class FrameCounter {
public:
    // Counts the batches of a built queue as the draw calls they become.
    static void CountScene(const RenderQueue& queue, const RenderSettings& settings,
                           RenderStats& stats);
    // Particles in flight of the active systems (of scene, or all); 1 draw call when any.
    static int CountParticles(const Scene* scene, RenderStats& stats);
    // Where the shadow map is centred: the point of the ground (y = 0) the camera looks at,
    // or 20 units ahead when it looks above the horizon.
    static Vec3 ShadowFocus(const RenderView& view);
    // Whether the top edge of the view reaches above the horizon (the sky pass is drawn).
    static bool SkyVisible(const RenderView& view);
    // UI: one call per run of items sharing a clip rectangle.
    static int UiBatches(const ui::DrawList* list);
};

}  // namespace engine
