// SettingsPage: the switches for sound effects, music and vibration (the kit's persistent
// switches, each with an on and an off face) and the way to the user agreement and the privacy
// policy, shown by the host's app services. Opened from the main page; closed by its close
// button, and by the level-complete and defeat pages when they open.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "kit/pages/UIBasePage.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

class SettingsPage : public Vantor::UIBasePage {
public:
    // Set on the template.
    engine::Ref<engine::ui::Button> soundButton;
    engine::Ref<engine::ui::Button> musicButton;
    engine::Ref<engine::ui::Button> vibrationButton;
    engine::Ref<engine::GameObject> soundOnImage;
    engine::Ref<engine::GameObject> soundOffImage;
    engine::Ref<engine::GameObject> musicOnImage;
    engine::Ref<engine::GameObject> musicOffImage;
    engine::Ref<engine::GameObject> vibrationOnImage;
    engine::Ref<engine::GameObject> vibrationOffImage;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> userCenter;
    engine::Ref<engine::ui::Button> userProtocol;
    engine::Ref<engine::ui::Button> privacyPolicy;
    engine::Ref<engine::ui::Button> antiAddicInfoBtn;

    void OnOpen() override;

    // Button actions: each plays the button sound after it has acted, so switching sound on
    // clicks and switching it off does not.
    void OnSoundBtnClick();
    void OnMusicBtnClick();
    void OnVibrationBtnClick();
    void Close();
    void OnUserCenterClick();
    void OnUserProtocolClick();
    void OnPrivacyPolicyClick();
    void OnFangChenMiXinxiClick();

    // The faces of the switches as the switches stand.
    void UpdateSoundBtn();
    void UpdateMusicBtn();
    void UpdateVibrationBtn();

    static engine::GameObject* BuildTemplate();

protected:
    void Awake() override;
    // Switches toggled by the desktop keys while the page is up show at once.
    void Update() override;
};
