// PlayerDataBanner: tells the player, once, what happened to their saved data (restored from
// an earlier generation, started afresh, cannot be saved): a strip across the upper part of the
// screen, below its buttons, for a few seconds of real time; touches pass through to the park.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

class PlayerDataBanner : public engine::Component {
public:
    static constexpr double SHOW_SECONDS = 6.0;

    // Creates the banner object in the current scene.
    static PlayerDataBanner* Create();

    const std::string& Shown() const { return shown_; }

    void Update() override;

private:
    void Show(std::string text);

    engine::GameObject* strip_ = nullptr;
    engine::ui::Text* label_ = nullptr;
    double hideAt_ = 0;
    std::string shown_;
};
