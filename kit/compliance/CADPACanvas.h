// CADPACanvas: the age-rating notice ("UI/CADPACanvas"): the suitability text with an OK
// button; pauses the game while it is up and destroys itself after closing.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Vantor {

class CADPACanvas : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "UI/CADPACanvas";
    static constexpr float DESTROY_DELAY = 2.0f;

    static CADPACanvas* Create();
    static engine::GameObject* BuildTemplate();

    // Shows text and pauses the game.
    void OnOpen(std::string text);
    // Resumes the game, hides the notice and destroys it DESTROY_DELAY later.
    void OnOKClick();

    engine::Ref<engine::ui::Text> infoText;
    engine::Ref<engine::ui::Button> btnOK;

protected:
    void Awake() override;
};

}  // namespace Vantor
