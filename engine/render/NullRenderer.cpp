/*
 * Runs a frame without drawing: it builds the render queue from the scene and view, then adds up
 * scene, sky, particle and UI work in the stats. The queue must be built before CountScene reads
 * it. The two shared accessors of the Renderer base, for sprites and glyphs, are defined here as
 * well.
 */
#include "engine/render/NullRenderer.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/render/FrameCounter.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/text/GlyphCache.h"

namespace engine {

SpriteRegistry& Renderer::Sprites() {
    return SpriteRegistry::Default();
}

text::GlyphCache& Renderer::Glyphs() {
    static text::GlyphCache cache;
    return cache;
}

std::unique_ptr<Renderer> CreateNullRenderer(int w, int h) {
    return std::make_unique<NullRenderer>(w, h);
}

void NullRenderer::RenderFrame(Scene* scene, const RenderView& view, const ui::DrawList* drawList) {
    const auto t0 = std::chrono::steady_clock::now();
    stats_.BeginFrame();
    const Vec3 target = FrameCounter::ShadowFocus(view);
    // The Vec4 carries the shadow focus in xyz and three quarters of the shadow distance in w: a
    // distance of 40 gives 30.
    queue_.Build(scene, view.projection * view.view, Vec4(target, settings_.shadowDistance * 0.75f),
                 view.cullingMask);
    FrameCounter::CountScene(queue_, settings_, stats_);
    if (FrameCounter::SkyVisible(view)) ++stats_.drawCalls;
    FrameCounter::CountParticles(scene, stats_);
    const int ui = FrameCounter::UiBatches(drawList);
    // UI batches are counted twice on purpose of the totals: alone here, and within drawCalls
    // below.
    stats_.uiDrawCalls = ui;
    stats_.drawCalls += ui;
    DrawOverlay(PixelWidth(), PixelHeight());
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool NullRenderer::SaveScreenshot(const std::string& path) {
    Log::Error("Screenshot {} not written: the headless renderer draws no image", path);
    return false;
}

}  // namespace engine
