// SdlServices: the SDL2 backends of Haptics (rumble of the first attached game controller)
// and Desktop (SDL_OpenURL), for the windowed game, and the user's preferred locales.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Desktop.h"
#include "engine/input/Haptics.h"

namespace engine {

std::unique_ptr<HapticsBackend> CreateSdlHaptics();
std::unique_ptr<DesktopBackend> CreateSdlDesktop();
// The user's preferred locales, best first, as "ll" or "ll_CC" (SDL_GetPreferredLocales);
// empty when SDL knows none.
std::vector<std::string> PreferredLocales();

}  // namespace engine
