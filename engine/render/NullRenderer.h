// NullRenderer: the headless backend: builds the frame's batches (so draw calls and
// triangles are counted as the GL backend would issue them) and draws nothing.
#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    NullRenderer(int w, int h) : width_(w), height_(h) { queue_.SetWorldCasters(false); }
    void RenderFrame(Scene* scene, const RenderView& view, const ui::DrawList* drawList) override;
    bool SaveScreenshot(const std::string& path) override;
    int PixelWidth() const override { return width_; }
    int PixelHeight() const override { return height_; }
    bool IsHeadless() const override { return true; }

private:
    int width_, height_;
    RenderQueue queue_;
};

}  // namespace engine
