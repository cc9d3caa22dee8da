// SdlServices: the SDL2 backends of Haptics (rumble of the first attached game controller)
// and Desktop (SDL_OpenURL), for the windowed game.
#pragma once

#include <memory>

#include "engine/input/Desktop.h"
#include "engine/input/Haptics.h"

namespace engine {

std::unique_ptr<HapticsBackend> CreateSdlHaptics();
std::unique_ptr<DesktopBackend> CreateSdlDesktop();

}  // namespace engine
