// SplashScene: the first scene: a camera and the splash screen (SplashCanvas with its
// background, logo, registration text and age-rating button).
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace Vantor {

class SplashCanvas;

class SplashScene {
public:
    static constexpr std::string_view NAME = "Splash";

    // Registers the scene "Splash" with the scene manager.
    static void Register();
    // Builds the splash screen in the current scene; the kit boots as it wakes.
    static SplashCanvas* Build();
};

}  // namespace Vantor
