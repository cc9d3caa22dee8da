/*
 * Builds the settings panel and keeps its sound, music and vibration switches in step with
 * AudioManager and VibrateManager. The page holds no on/off state of its own: the active flag of
 * an on face records what was last drawn, and the managers hold the truth. BuildTemplate creates
 * the objects and fills the page's references, Awake then binds the buttons through them, and
 * OnOpen draws the faces. A click flips the manager's value and redraws that switch, while Update
 * redraws a switch whose value changed elsewhere. The remaining buttons hand over to AppManager or
 * close the page through UIPages.
 */
#include "game/screens/SettingsPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/UIPages.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenWidgets.h"
#include "kit/audio/AudioManager.h"
#include "kit/audio/VibrateManager.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppManager.h"
#include "kit/compliance/RealNameAuthManager.h"
#include "kit/pages/UIBasePageAnimation.h"

namespace {

using Vantor::AudioManager;
using Vantor::VibrateManager;

// An unset button is skipped without an error, so a template may leave one out. Each call adds
// another listener, so a button bound twice would act twice per press.
template <typename F>
void Bind(const engine::Ref<engine::ui::Button>& button, F action) {
    if (auto* b = button.Get()) b->onClick.AddListener(std::move(action));
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// The face's picture becomes what the button tints when pressed.
void Target(const engine::Ref<engine::ui::Button>& button,
            const engine::Ref<engine::GameObject>& face) {
    // If either reference is unset, the button keeps the tint target it already had.
    if (!button || !face) return;
    button->SetTargetGraphic(face->GetComponent<engine::ui::Image>());
}

// On and off faces that replace each other.
void ShowFaces(const engine::Ref<engine::ui::Button>& button,
               const engine::Ref<engine::GameObject>& on,
               const engine::Ref<engine::GameObject>& off, bool isOn) {
    // Both faces change together, so exactly one is active afterwards, and the button tints the
    // one the player sees. Tinting the hidden face would give no visible press.
    Show(on, isOn);
    Show(off, !isOn);
    Target(button, isOn ? on : off);
}

// Reads the face's own flag, not that of its parents, so the answer holds even while the page
// around it is hidden. An unset face counts as off.
bool ShowsOn(const engine::Ref<engine::GameObject>& on) {
    return on && on->ActiveSelf();
}

}  // namespace

// Runs once per page object, which keeps the bindings single however often the page is opened. The
// actions capture the page itself, and each button sits below that page in the template.
void SettingsPage::Awake() {
    Bind(soundButton, [this] { OnSoundBtnClick(); });
    Bind(vibrationButton, [this] { OnVibrationBtnClick(); });
    Bind(musicButton, [this] { OnMusicBtnClick(); });
    Bind(closeButton, [this] { Close(); });
    Bind(userCenter, [this] { OnUserCenterClick(); });
    Bind(userProtocol, [this] { OnUserProtocolClick(); });
    Bind(privacyPolicy, [this] { OnPrivacyPolicyClick(); });
    if (auto* b = userCenter.Get()) b->GetGameObject()->SetActive(true);
    if (auto* b = userProtocol.Get()) {
        // Hides the whole row by way of the button's parent; the button's own active flag is left
        // alone, so showing the row again is enough to bring the link back.
        if (auto* links = b->GetGameObject()->Parent()) links->SetActive(false);
    }
    if (auto* b = antiAddicInfoBtn.Get()) b->GetGameObject()->SetActive(false);
}

void SettingsPage::OnOpen() {
    UIBasePage::OnOpen();
    // The values may have changed while the page was closed, so all three switches are redrawn on
    // each opening rather than relying on the faces left from last time.
    UpdateSoundBtn();
    UpdateMusicBtn();
    UpdateVibrationBtn();
    Vantor::AnalyticsManager::OnUMengGamePageEvent(ScreenConfig::AdScenes().Setting, false);
}

void SettingsPage::Update() {
    // Compares what is drawn with what is stored and redraws only on a difference, so a quiet
    // frame costs three comparisons. For example, with the on face active and audio just disabled,
    // true differs from false and UpdateSoundBtn hides the face.
    if (ShowsOn(soundOnImage) != AudioManager::IsAudioEnabled()) UpdateSoundBtn();
    if (ShowsOn(musicOnImage) != AudioManager::IsMusicEnabled()) UpdateMusicBtn();
    if (ShowsOn(vibrationOnImage) != VibrateManager::IsVibrateEnabled()) UpdateVibrationBtn();
}

void SettingsPage::OnSoundBtnClick() {
    // The new value is stored before the redraw, because UpdateSoundBtn takes no argument and
    // reads it back from the manager.
    AudioManager::SetIsAudioEnabled(!AudioManager::IsAudioEnabled());
    UpdateSoundBtn();
    GameAudioController::PlayButtonAudio();
}

void SettingsPage::OnMusicBtnClick() {
    AudioManager::SetIsMusicEnabled(!AudioManager::IsMusicEnabled());
    UpdateMusicBtn();
    GameAudioController::PlayButtonAudio();
}

void SettingsPage::OnVibrationBtnClick() {
    VibrateManager::SetIsVibrateEnabled(!VibrateManager::IsVibrateEnabled());
    UpdateVibrationBtn();
    GameAudioController::PlayButtonAudio();
}

void SettingsPage::Close() {
    // Here the sound comes first, before the page is closed.
    GameAudioController::PlayButtonAudio();
    UIPages::Close(UIPages::Page::Settings);
}

void SettingsPage::OnUserCenterClick() {
    GameAudioController::PlayButtonAudio();
    Vantor::AppManager::ShowUserProtocol();
}

void SettingsPage::OnUserProtocolClick() {
    GameAudioController::PlayButtonAudio();
    // Opens the same agreement as the user centre button.
    Vantor::AppManager::ShowUserProtocol();
}

void SettingsPage::OnPrivacyPolicyClick() {
    GameAudioController::PlayButtonAudio();
    Vantor::AppManager::ShowPrivacyPolicy();
}

void SettingsPage::OnFangChenMiXinxiClick() {
    GameAudioController::PlayButtonAudio();
    Vantor::RealNameAuthManager::ShowRealNameAuthInfo();
}

void SettingsPage::UpdateSoundBtn() {
    // The off face stays where it is: the on face covers it while sound is on.
    const bool on = AudioManager::IsAudioEnabled();
    Show(soundOnImage, on);
    // Since both faces may be active here, the target is chosen from the setting and not from
    // which face is shown.
    Target(soundButton, on ? soundOnImage : soundOffImage);
}

void SettingsPage::UpdateMusicBtn() {
    ShowFaces(musicButton, musicOnImage, musicOffImage, AudioManager::IsMusicEnabled());
}

void SettingsPage::UpdateVibrationBtn() {
    ShowFaces(vibrationButton, vibrationOnImage, vibrationOffImage,
              VibrateManager::IsVibrateEnabled());
}

namespace {

// Plain pointers that serve only while the template is being built; BuildTemplate copies them into
// the page's references.
struct Switch {
    engine::ui::Button* button = nullptr;
    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
};

// One row of the panel: the caption on the left, the round switch on the right with its off
// face under its on face.
Switch SwitchRow(const char* name, engine::GameObject* panel, float y, const char* term,
                 const char* onIcon, const char* offIcon) {
    using W = ScreenWidgets;
    // The prefix keeps the rows' object names apart: "Sound" gives SoundCaption, SoundButton,
    // SoundOffImage and SoundOnImage.
    const std::string prefix(name);
    W::TermLabel(prefix + "Caption", panel, W::CENTER, {-150, y}, {460, 90}, term, 56, W::INK);
    constexpr float diameter = 150;
    engine::GameObject* object =
        W::Rect(prefix + "Button", panel, W::CENTER, {240, y}, {diameter, diameter});
    // Added before the faces so that it lies beneath them, and shifted 8 units down so that its
    // lower edge shows.
    W::Icon("Shadow", object, W::CENTER, {0, -8}, {diameter, diameter}, "ui/circle", W::SHADE);
    Switch s;
    s.off = W::Stretch(prefix + "OffImage", object);
    W::Picture(s.off, "ui/circle", engine::Color(0.70f, 0.72f, 0.78f));
    W::Icon("Icon", s.off, W::CENTER, {0, 0}, engine::Vec2(diameter * 0.5f), offIcon);
    // Must be created after the off face: UpdateSoundBtn leaves the off face active and relies on
    // this one covering it.
    s.on = W::Stretch(prefix + "OnImage", object);
    W::Picture(s.on, "ui/circle", W::GREEN);
    W::Icon("Icon", s.on, W::CENTER, {0, 0}, engine::Vec2(diameter * 0.5f), onIcon);
    s.button = object->AddComponent<engine::ui::Button>();
    // A starting target only; the first UpdateSoundBtn, UpdateMusicBtn or UpdateVibrationBtn picks
    // the face that matches the setting.
    s.button->SetTargetGraphic(s.on->GetComponent<engine::ui::Image>());
    s.button->SetPressedScale(0.92f);
    return s;
}

}  // namespace

engine::GameObject* SettingsPage::BuildTemplate() {
    // The page wakes once its fields are set, also when built outside Instantiate.
    engine::ConstructionScope construction;
    using W = ScreenWidgets;
    engine::GameObject* root = W::PageRoot("SettingsPage");
    Vantor::UIBasePageAnimation::AddTo(root);

    engine::GameObject* panel = W::Panel("Panel", root, {0, 0}, {900, 1180});
    W::Ribbon(panel, "Settings", W::BLUE);
    auto close =
        W::RoundButton("CloseButton", panel, W::TOP_RIGHT, {-30, -30}, 110, W::RED, "fa/times");

    // The rows stand 190 units apart, at 300, 110 and -80, which leaves 40 units between switches
    // of 150.
    const Switch sound = SwitchRow("Sound", panel, 300, "Sound", "fa/volume-up", "fa/volume-off");
    // Both faces carry the same icon, so green against grey is what tells on from off; the
    // vibration row does the same.
    const Switch music = SwitchRow("Music", panel, 110, "Music", "fa/music", "fa/music");
    const Switch vibration =
        SwitchRow("Vibration", panel, -80, "Vibration", "fa/mobile", "fa/mobile");

    auto center = W::Button("UserCenter", panel, W::CENTER, {0, -265}, {640, 130}, W::BLUE,
                            "fa/file-text-o", "UserAgreement", 48);
    auto privacy = W::Button("PrivacyPolicy", panel, W::CENTER, {0, -420}, {640, 130}, W::BLUE,
                             "fa/shield", "PrivacyPolicy", 48);
    // The host shows the agreement from the user centre; its own link waits in a hidden row.
    engine::GameObject* links = W::Rect("ProtocolLinks", panel, W::BOTTOM, {0, 60}, {640, 90});
    auto protocol = W::Button("UserProtocol", links, W::CENTER, {0, 0}, {640, 90}, W::BLUE, "",
                              "UserAgreement", 40);
    // Takes the same place and size as the ProtocolLinks row. Awake hides both, and showing the
    // two together would make them overlap.
    auto rules = W::Button("AntiAddicInfoBtn", panel, W::BOTTOM, {0, 60}, {640, 90}, W::ORANGE, "",
                           "PlayTimeRules", 40);

    // Awake reads these references when the construction scope ends, so they must all be assigned
    // before this function returns. A button missed here would simply stay unbound.
    auto* page = root->AddComponent<SettingsPage>();
    page->IsPopUp = true;
    page->soundButton = sound.button;
    page->soundOnImage = sound.on;
    page->soundOffImage = sound.off;
    page->musicButton = music.button;
    page->musicOnImage = music.on;
    page->musicOffImage = music.off;
    page->vibrationButton = vibration.button;
    page->vibrationOnImage = vibration.on;
    page->vibrationOffImage = vibration.off;
    page->closeButton = close.button;
    page->userCenter = center.button;
    page->privacyPolicy = privacy.button;
    page->userProtocol = protocol.button;
    page->antiAddicInfoBtn = rules.button;
    return root;
}
