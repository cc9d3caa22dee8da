// PopUpBg: the default template "UI/PopUpBg" of the dimming background behind pop-up pages:
// a full-screen black image under a canvas group (the group's alpha is the dimming; the
// image takes the presses meant for what lies under the pop-up).
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace Vantor {

class PopUpBg {
public:
    static constexpr std::string_view TEMPLATE = "UI/PopUpBg";

    static engine::GameObject* Build();
    // Registers Build under TEMPLATE unless the game registered its own background.
    static void RegisterDefaultTemplate();
};

}  // namespace Vantor
