// Renderer: draws a frame: the scene's mesh renderers and particles from a camera (lit,
// shadowed, instanced), then the UI draw list on top; keeps the frame's RenderStats and can
// save the last frame as a PNG. Backends: GL (engine_render_gl) and null (headless).
// Colours (materials, property blocks, UI) are sRGB as picked; shading happens in linear
// space into an sRGB framebuffer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Scene;
class Camera;
class Window;
class SpriteRegistry;
namespace ui {
struct DrawList;
}
namespace text {
class GlyphCache;
}

// What a camera contributes to a frame.
struct RenderView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0};
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn (bit = GameObject layer)
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws and presents one frame. scene: its renderers only (nullptr: all active ones);
    // drawList: the UI on top (nullptr: none).
    void Render(Scene* scene, const Camera& camera, const ui::DrawList* drawList);
    virtual void RenderFrame(Scene* scene, const RenderView& view,
                             const ui::DrawList* drawList) = 0;
    // Writes the last frame to a PNG file; false (logged) when there is no image.
    virtual bool SaveScreenshot(const std::string& path) = 0;

    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    virtual bool IsHeadless() const = 0;
    // The window, or nullptr (null backend).
    virtual Window* GetWindow() { return nullptr; }

    // Drawn after the UI pass into the frame's image (the debug console), given the image's
    // size in pixels; not in the stats.
    void SetOverlay(std::function<void(int, int)> overlay) { overlay_ = std::move(overlay); }
    // The fixed quality of the device's buffers ("shadow map 1024, MSAA 1x"); empty headless.
    virtual std::string QualityText() const { return {}; }
    // The share of the window's pixels (per axis) the 3D scene is drawn at, upscaled with a
    // linear filter under the UI, which always has every pixel. 1 on a GPU; the GL backend
    // starts below 1 on a software rasteriser. Clamped to [MIN_RENDER_SCALE, 1]; the null
    // backend keeps the value and draws nothing.
    static constexpr float MIN_RENDER_SCALE = 0.25f;
    float RenderScale() const { return renderScale_; }
    void SetRenderScale(float scale) {
        renderScale_ = scale >= MIN_RENDER_SCALE ? (scale <= 1.0f ? scale : 1.0f)
                                                 : MIN_RENDER_SCALE;  // NaN too
    }

    const RenderStats& Stats() const { return stats_; }
    RenderSettings& Settings() { return settings_; }
    SpriteRegistry& Sprites();
    text::GlyphCache& Glyphs();

protected:
    void DrawOverlay(int width, int height) {
        if (overlay_) overlay_(width, height);
    }

    RenderStats stats_;
    std::function<void(int, int)> overlay_;
    RenderSettings settings_;
    float renderScale_ = 1.0f;
};

// A renderer that draws nothing: same batching and stats as the GL one, for headless runs.
std::unique_ptr<Renderer> CreateNullRenderer(int pixelWidth = 720, int pixelHeight = 1280);

}  // namespace engine
