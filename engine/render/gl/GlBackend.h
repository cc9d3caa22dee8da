// GlBackend: how the app gets the GL renderer and its window without including GL or SDL:
// CreateGL opens the window; the null backend is CreateNullRenderer (Renderer.h).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/gl/GlWindow.h"

namespace engine {

// nullptr (logged) when no window or OpenGL 3.3 context can be had.
std::unique_ptr<Renderer> CreateGLRenderer(const WindowOptions& options);
// The SDL window of a GL renderer (for its SDL event handler), nullptr for other backends.
GlWindow* GetGlWindow(Renderer& renderer);
// Store pictures "product/<id>": a GL renderer draws `mesh` painted with `paint` for them;
// other backends draw no pictures and ignore this.
void SetProductModel(Renderer& renderer, const std::string& id, const std::string& mesh,
                     const Color& paint);

}  // namespace engine
