// SplashArt: the game's logo drawn from UI shapes: a car backing out of its parking bay onto
// the lane, with the title below. Logo names of the form "splash/logo[-en|-tw|2]" are drawn so
// (the title in the matching language); any other logo name is a sprite the renderer shows.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

namespace Vantor {

class SplashArt : public engine::Component {
public:
    static constexpr std::string_view PREFIX = "splash/";
    // Seconds the car takes to leave the bay.
    static constexpr float DRIVE_TIME = 1.6f;

    static bool IsProcedural(std::string_view logoName);
    // The localisation term of the title of a procedural logo and the language it is in.
    struct Title {
        std::string_view language;
        std::string_view fallback;
    };
    static Title TitleOf(std::string_view logoName);

    // Shows the logo on the image: a procedural one is built under it (replacing an earlier
    // one) and the image itself draws nothing; another name becomes the image's sprite.
    static void Show(engine::ui::Image& logoImage, std::string_view logoName);

    // The car's place on its way out, 0 (parked) to 1 (on the lane).
    float Progress() const { return progress_; }

protected:
    void Update() override;

private:
    static void Build(engine::GameObject* root, std::string_view logoName);

    engine::Ref<engine::GameObject> car_;
    float elapsed_ = 0;
    float progress_ = 0;
};

}  // namespace Vantor
