// ProtocolCanvas: the consent screen ("UI/ProtocolCanvas") with links to the user agreement
// and the privacy policy (opened in the system browser) and an agree button that runs the
// caller's callback. Pauses the game while it is up; destroys itself after agreeing.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

namespace Vantor {

class ProtocolCanvas : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "UI/ProtocolCanvas";
    static constexpr float DESTROY_DELAY = 2.0f;

    static ProtocolCanvas* Create();
    static engine::GameObject* BuildTemplate();

    // Keeps onAgree and pauses the game.
    void OnOpen(std::function<void()> onAgree);
    void OnAgreeClick();

    engine::Ref<engine::ui::Button> btnProtocol;
    engine::Ref<engine::ui::Button> btnPrivacy;
    engine::Ref<engine::ui::Button> btnAgree;
    std::function<void()> OnAgreeProtocol;

protected:
    void Awake() override;
};

}  // namespace Vantor
