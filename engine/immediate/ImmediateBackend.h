// ImmediateBackend: what draws an immediate-mode frame: it turns the font atlas of the current
// Dear ImGui context into a texture and draws the frame's draw data. The GL backend lives in
// engine_immediate_gl; the null backend (headless runs, tests) builds the atlas and draws
// nothing, so frames and their widgets still run.
#pragma once

#include <memory>

struct ImDrawData;

namespace engine::immediate {

class ImmediateBackend {
public:
    virtual ~ImmediateBackend() = default;
    // Called with the context current, after its font atlas changed.
    virtual void CreateFontTexture() = 0;
    // Called with the context current before each frame, ahead of the engine's own input and
    // sizes (which win over anything the backend sets).
    virtual void NewFrame() {}
    // Called with the context current; the target (width x height pixels) is bound by the
    // renderer.
    virtual void Render(ImDrawData* data, int width, int height) = 0;
    // Before the context goes: releases what the backend made.
    virtual void Shutdown() {}
};

std::unique_ptr<ImmediateBackend> CreateNullBackend();

}  // namespace engine::immediate
