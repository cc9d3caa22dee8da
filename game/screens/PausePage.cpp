/*
 * Freezes the game behind a panel and gives the earlier time scale back when the panel goes. Open,
 * Close and IsOpened reach the page through the page manager under the TEMPLATE path. OnOpen saves
 * the scale and stops time, OnClose and OnDestroy restore it, and stopped_ tells them whether
 * there is anything to restore.
 */
#include "game/screens/PausePage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/UIPages.h"
#include "game/screens/DesktopKeys.h"
#include "game/screens/ScreenWidgets.h"
#include "kit/pages/UIBasePageAnimation.h"
#include "kit/pages/UIManager.h"

namespace {

template <typename F>
void Bind(const engine::Ref<engine::ui::Button>& button, F action) {
    if (auto* b = button.Get()) b->onClick.AddListener(std::move(action));
}

}  // namespace

void PausePage::Open() {
    Vantor::UIManager::Open(TEMPLATE);
}

// Does nothing when the page is not open, so callers need not ask first.
void PausePage::Close() {
    if (IsOpened()) Vantor::UIManager::Close(TEMPLATE);
}

bool PausePage::IsOpened() {
    return Vantor::UIManager::IsOpened(TEMPLATE);
}

void PausePage::Awake() {
    Bind(resumeButton, [this] { Resume(); });
    Bind(restartButton, [this] { Restart(); });
    Bind(settingsButton, [this] { OpenSettings(); });
    Bind(quitButton, [this] { Quit(); });
}

void PausePage::OnDestroy() {
    // A page torn down with the scene must not leave the game frozen.
    if (stopped_) engine::Time::SetTimeScale(restoreTimeScale_);
    stopped_ = false;
}

void PausePage::OnOpen() {
    UIBasePage::OnOpen();
    // A second OnOpen without a close between them would read the scale as 0 and save that, and
    // closing would then leave the game frozen. The flag keeps the first value, such as 1.
    if (!stopped_) {
        restoreTimeScale_ = engine::Time::TimeScale();
        stopped_ = true;
    }
    engine::Time::SetTimeScale(0.0f);
}

void PausePage::OnClose() {
    UIBasePage::OnClose();
    if (stopped_) engine::Time::SetTimeScale(restoreTimeScale_);
    stopped_ = false;
}

void PausePage::Resume() {
    GameAudioController::PlayButtonAudio();
    Close();
}

void PausePage::Restart() {
    GameAudioController::PlayButtonAudio();
    // Closed before the restart because OnClose is what gives the time scale back.
    Close();
    DesktopKeys::RestartLevel();
}

void PausePage::OpenSettings() {
    GameAudioController::PlayButtonAudio();
    Close();
    UIPages::Open(UIPages::Page::Settings);
}

void PausePage::Quit() {
    GameAudioController::PlayButtonAudio();
    // Unlike the other three actions, this one does not call Close.
    DesktopKeys::QuitSaving();
}

engine::GameObject* PausePage::BuildTemplate() {
    engine::ConstructionScope construction;
    using W = ScreenWidgets;
    engine::GameObject* root = W::PageRoot("PausePage");
    Vantor::UIBasePageAnimation::AddTo(root);

    engine::GameObject* panel = W::Panel("Panel", root, {0, 0}, {860, 1120});
    W::Ribbon(panel, "Paused", W::BLUE);
    // Icons by code point: play, refresh, cog, sign-out.
    auto resume = W::Button("ResumeButton", panel, W::CENTER, {0, 250}, {620, 150}, W::GREEN,
                            "fa/f04b", "Resume", 58);
    // The four buttons stand 180 apart and are 150 high, which leaves 30 between them.
    auto restart = W::Button("RestartButton", panel, W::CENTER, {0, 70}, {620, 150}, W::BLUE,
                             "fa/f021", "Restart", 58);
    auto settings = W::Button("SettingsButton", panel, W::CENTER, {0, -110}, {620, 150}, W::BLUE,
                              "fa/f013", "Settings", 58);
    auto quit = W::Button("QuitButton", panel, W::CENTER, {0, -290}, {620, 150}, W::RED,
                          "fa/f08b", "Quit", 58);
    engine::ui::Text* help = W::TermLabel("KeyHelp", panel, W::BOTTOM, {0, 95}, {800, 120},
                                          "KeyHelp", 34, W::INK);

    auto* page = root->AddComponent<PausePage>();
    // MainPage::PopUpOver looks for this flag, so the main page hides its corner buttons while the
    // panel is up.
    page->IsPopUp = true;
    page->resumeButton = resume.button;
    page->restartButton = restart.button;
    page->settingsButton = settings.button;
    page->quitButton = quit.button;
    page->keyHelp = help;
    return root;
}
