// GlImmediateBackend: draws immediate-mode frames with OpenGL 3 into whatever target the
// renderer has bound (the package's imgui_impl_opengl3). Needs the window's GL context current.
#pragma once

#include <memory>

#include "engine/immediate/ImmediateBackend.h"

namespace engine::immediate {

std::unique_ptr<ImmediateBackend> CreateGlBackend();

}  // namespace engine::immediate
