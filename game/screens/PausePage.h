// PausePage: the desktop's pause panel, opened by Esc during play: Resume, Restart, Settings and
// Quit, and a line naming every desktop key. The game's time stands still while it is up (the
// page itself animates in real time) and runs on at the scale it had once the panel closes.
#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "kit/pages/UIBasePage.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PausePage : public Vantor::UIBasePage {
public:
    static constexpr std::string_view TEMPLATE = "UI/PausePage";

    // Set on the template.
    engine::Ref<engine::ui::Button> resumeButton;
    engine::Ref<engine::ui::Button> restartButton;
    engine::Ref<engine::ui::Button> settingsButton;
    engine::Ref<engine::ui::Button> quitButton;
    engine::Ref<engine::ui::Text> keyHelp;

    static void Open();
    static void Close();
    static bool IsOpened();

    void OnOpen() override;
    void OnClose() override;

    void Resume();
    void Restart();
    void OpenSettings();
    void Quit();

    static engine::GameObject* BuildTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float restoreTimeScale_ = 1.0f;
    bool stopped_ = false;
};
