// SplashCanvas: the splash screen. On creation it boots the kit; on its first frame it starts
// loading the first scene and fills the screen (background, logo by language and app name,
// software registration, age-rating button); after `duration` seconds of game time it lets
// the loaded scene activate and asks for a splash ad when the rule allows.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace Vantor {

struct AppConfig;

class SplashCanvas : public engine::Component {
public:
    static constexpr std::string_view REGISTRATION_PREFIX = "软著登记号: ";

    engine::Ref<engine::ui::Image> splashBg;
    engine::Ref<engine::ui::Image> logoImage;
    engine::Ref<engine::GameObject> supervisionInfo;
    engine::Ref<engine::ui::Button> CADPABtn;
    engine::Ref<engine::ui::Text> softwareRegistration;
    float duration = 2.0f;

    // The logo to show: Logo; LogoTW for a Traditional Chinese language, LogoEn for a
    // non-Chinese one (each only when set); Logo2 when the app's name contains AppName2.
    static std::string ChooseLogo(const AppConfig& config, std::string_view language,
                                  std::string_view appName);
    // "" or "软著登记号: " + the number.
    static std::string RegistrationText(std::string_view number);

    // Replaces what the age-rating button opens (the age-rating notice; tests record presses).
    static void SetShowCADPA(std::function<void()> show);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Fill();
    bool activated_ = false;
};

}  // namespace Vantor
