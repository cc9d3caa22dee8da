/*
 * Runs the splash screen from boot to hand-over. Awake boots the kit, Start launches the scene
 * load and fills the view from the app config, and Update waits for both the minimum display time
 * and the load before it releases the scene through ScenesManager's status.
 */
#include "kit/startup/SplashCanvas.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AppConfig.h"
#include "kit/bridge/AppManager.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/core/Localization.h"
#include "kit/compliance/RealNameAuthManager.h"
#include "kit/startup/ScenesManager.h"
#include "kit/startup/SplashArt.h"
#include "kit/startup/VantorManager.h"

namespace Vantor {

namespace {

// One handler shared by all canvases, created on first use; empty means the default notice.
std::function<void()>& ShowCADPA() {
    static std::function<void()> show;
    return show;
}

void OpenCADPA() {
    if (ShowCADPA()) {
        // The first call returns the stored function, the second runs it.
        ShowCADPA()();
        return;
    }
    RealNameAuthManager::ShowCADPACanvas();
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

void SplashCanvas::SetShowCADPA(std::function<void()> show) {
    ShowCADPA() = std::move(show);
}

// The app name check comes last and overrides the language choice. "Chinese (Traditional)" with no
// LogoTW keeps Logo, because the name still contains "Chinese" and so skips LogoEn.
std::string SplashCanvas::ChooseLogo(const AppConfig& config, std::string_view language,
                                     std::string_view appName) {
    std::string logo = config.Logo;
    if (Contains(language, "Traditional") && !config.LogoTW.empty()) {
        logo = config.LogoTW;
    } else if (!Contains(language, "Chinese") && !config.LogoEn.empty()) {
        logo = config.LogoEn;
    }
    if (!appName.empty() && !config.AppName2.empty() && Contains(appName, config.AppName2))
        logo = config.Logo2;
    return logo;
}

std::string SplashCanvas::RegistrationText(std::string_view number) {
    if (number.empty()) return {};
    return std::string(REGISTRATION_PREFIX) + std::string(number);
}

void SplashCanvas::Awake() {
    // Comes first because Start and Fill read their configs from VantorManager.
    VantorManager::Init();
    if (auto* button = CADPABtn.Get()) button->onClick.AddListener(&OpenCADPA);
}

void SplashCanvas::Start() {
    const BuildConfig* build = VantorManager::BuildConfig();
    // Without a build config the default scene name is used, so loading still starts.
    ScenesManager::LoadScene(build != nullptr ? build->FirstSceneName
                                              : BuildConfig{}.FirstSceneName);
    Fill();
}

void SplashCanvas::Fill() {
    const AppConfig* config = VantorManager::AppConfig();
    if (config == nullptr) return;  // logged by the lookup
    if (auto* text = softwareRegistration.Get())
        text->SetText(RegistrationText(config->SoftwareRegistration));
    if (auto* bg = splashBg.Get()) {
        bg->SetSprite(config->SplashBg);
        bg->SetColor(config->SplashBgColor);
    }
    if (auto* logo = logoImage.Get()) {
        const std::string name =
            ChooseLogo(*config, Localization::CurrentLanguage(), AppManager::GetAppName());
        // With no name the image keeps what it already shows.
        if (!name.empty()) SplashArt::Show(*logo, name);
    }
}

void SplashCanvas::Update() {
    duration -= engine::Time::DeltaTime();
    // The flag is needed because the load task sets the status back to WaitForActivation after
    // reading Activate, so the test below could pass again.
    if (activated_ || duration > 0) return;
    // A load ready after 0.5 s waits for the 2 s to pass; one that takes 3.5 s is released once it
    // is ready.
    if (ScenesManager::GetSceneLoadStatus() != SceneLoadStatus::WaitForActivation) return;
    ScenesManager::SetSceneLoadStatus(SceneLoadStatus::Activate);
    // The splash lives on until the next frame's activation; ask for the ad once.
    activated_ = true;
    if (AdsManager::CanShowSplash()) AdsManager::ShowSplash();
}

}  // namespace Vantor
