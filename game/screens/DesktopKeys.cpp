#include "game/screens/DesktopKeys.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/play/LevelController.h"
#include "game/play/UITouchHandler.h"
#include "game/screens/DefeatPage.h"
#include "game/screens/MainPage.h"
#include "game/screens/PausePage.h"
#include "game/screens/PresentPage.h"
#include "game/screens/SettingsPage.h"
#include "game/screens/SettlePage.h"
#include "game/screens/SignInPage.h"
#include "kit/bridge/AppManager.h"
#include "kit/core/RecordManager.h"
#include "kit/pages/UIManager.h"

namespace {

template <typename T>
T* OpenPage(UIPages::Page page) {
    if (!UIPages::IsOpened(page)) return nullptr;
    return dynamic_cast<T*>(Vantor::UIManager::GetPage(UIPages::TemplateOf(page)));
}

// A button a player could press now: shown, interactable, and not scaled away (pages grow
// their main buttons in after a delay).
bool Usable(const engine::Ref<engine::ui::Button>& button) {
    const engine::ui::Button* b = button.Get();
    return b != nullptr && b->GetGameObject()->ActiveInHierarchy() && b->IsActiveAndEnabled() &&
           b->IsInteractable();
}

bool Press(const engine::Ref<engine::ui::Button>& button) {
    if (!Usable(button)) return false;
    button->onClick.Invoke();
    return true;
}

bool CtrlDown() {
    using engine::Input;
    using engine::Key;
    // Held, or pressed this frame (a quick Ctrl+Q may go down and up within one frame).
    return Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl) ||
           Input::GetKeyDown(Key::LeftControl) || Input::GetKeyDown(Key::RightControl);
}

}  // namespace

void DesktopKeys::Install() {
    GameController::desktopKeys = [](bool back) { return OnFrame(back); };
}

bool DesktopKeys::OnFrame(bool back) {
    using engine::Input;
    using engine::Key;
    // Text fields keep their keys.
    if (Input::TextInputActive()) return false;
    if (CtrlDown() && Input::GetKeyDown(QUIT_KEY)) {
        QuitSaving();
        return back;
    }
    if (CtrlDown()) return false;
    const bool used = back && Back();
    if (Input::GetKeyDown(RESTART_KEY)) RestartLevel();
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) PressMainButton();
    // On the desktop Esc never leaves the game: the pause panel's Quit does.
    return back || used;
}

bool DesktopKeys::Back() {
    using Page = UIPages::Page;
    if (PausePage::IsOpened()) {
        PausePage::Close();
        return true;
    }
    if (auto* settings = OpenPage<SettingsPage>(Page::Settings)) {
        settings->Close();
        return true;
    }
    if (auto* signIn = OpenPage<SignInPage>(Page::SignIn)) {
        if (Press(signIn->closeBtn) || Press(signIn->clickCloseBtn)) return true;
        UIPages::Close(Page::SignIn);
        return true;
    }
    PausePage::Open();
    return true;
}

bool DesktopKeys::PressMainButton() {
    using Page = UIPages::Page;
    // The page in front first: the pause panel, then the pop-ups, then the result pages.
    if (PausePage::IsOpened()) {
        if (auto* pause = dynamic_cast<PausePage*>(
                Vantor::UIManager::GetPage(PausePage::TEMPLATE)))
            return Press(pause->resumeButton);
        return false;
    }
    if (auto* signIn = OpenPage<SignInPage>(Page::SignIn)) {
        return Press(signIn->clickNormalBtn) || Press(signIn->clickPresentBtn) ||
               Press(signIn->clickCloseBtn);
    }
    if (auto* present = OpenPage<PresentPage>(Page::Present)) return Press(present->nextLevelBtn);
    if (auto* settle = OpenPage<SettlePage>(Page::Settle)) return Press(settle->nextLevelBtn);
    if (auto* defeat = OpenPage<DefeatPage>(Page::Defeat)) return Press(defeat->retryBtn);
    return false;
}

bool DesktopKeys::RestartLevel() {
    using Page = UIPages::Page;
    if (PausePage::IsOpened()) PausePage::Close();
    if (auto* defeat = OpenPage<DefeatPage>(Page::Defeat)) return Press(defeat->retryBtn);
    // Not over a result or gift page: those have their own ways on.
    if (UIPages::IsOpened(Page::Settle) || UIPages::IsOpened(Page::Present)) return false;
    if (auto* main = OpenPage<MainPage>(Page::Main)) {
        if (Press(main->resetButton)) return true;
    }
    // Before the first swipe the game screen offers no replay; the level is still fresh, but
    // an explicit restart is honoured all the same.
    if (LevelController::CurrentLevel() == nullptr || !GameController::canReSetLevel ||
        LevelController::isReplaying)
        return false;
    GameController::ReplayLevel();
    return true;
}

void DesktopKeys::QuitSaving() {
    Vantor::RecordManager::Save();
    engine::Prefs::Save();
    Vantor::AppManager::ExitGame();  // the host's own exit, where there is one
    engine::Input::RequestQuit();
}
