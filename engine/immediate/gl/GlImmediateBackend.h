// GlImmediateBackend: draws immediate-mode frames with OpenGL 3 into whatever target the
// renderer has bound (the package's imgui_impl_opengl3), with the package's SDL2 platform
// backend for the window's clipboard. Input does not come from SDL here: the context hears the
// engine's input queue, so scripted presses work as the mouse does. Needs the window's GL
// context current.
#pragma once

#include <memory>

#include "engine/immediate/ImmediateBackend.h"

struct SDL_Window;

namespace engine::immediate {

// window: the SDL window the GL context belongs to (nullptr: no clipboard).
std::unique_ptr<ImmediateBackend> CreateGlBackend(SDL_Window* window = nullptr);

}  // namespace engine::immediate
