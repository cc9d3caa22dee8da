// RateCanvas: the store-review prompt ("UI/RateCanvas"): pauses the game while it is up; the
// market button runs the caller's callback, the close button only dismisses.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace Vantor {

class RateCanvas : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "UI/RateCanvas";
    // Seconds after closing until the prompt's object is destroyed.
    static constexpr float DESTROY_DELAY = 1.0f;

    RateCanvas() { ++instances_; }
    RateCanvas(const RateCanvas&) = delete;
    RateCanvas& operator=(const RateCanvas&) = delete;
    ~RateCanvas() override { --instances_; }
    // How many prompts exist, shown or not: while there are none no search of the scene can
    // find one.
    static int Instances() { return instances_; }

    // A new prompt from its template; nullptr when the template cannot be built (logged).
    static RateCanvas* Create();
    static engine::GameObject* BuildTemplate();

    // Pauses the game and keeps callback for the market button.
    void OnOpen(std::function<void()> callback);
    void OnMarketClick();
    void OnCloseClick();
    // Resumes the game, hides the prompt and destroys it DESTROY_DELAY later.
    void Close();

    engine::Ref<engine::ui::Button> marketBtn;
    engine::Ref<engine::ui::Button> closeBtn;
    std::function<void()> GoToMarket;

protected:
    void Awake() override;

private:
    static inline int instances_ = 0;
};

}  // namespace Vantor
