/*
 * Settles on a language name and hands it to Localization, which stores it and tells its
 * listeners. Init looks at the start-up name once, so SetStartupLanguage has to be called before
 * it. Names given as text are matched against the table first, while the three fixed choices go
 * straight through.
 */
#include "kit/core/LanguageManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "kit/core/Localization.h"
#include "kit/core/SystemLanguage.h"

namespace Vantor {

namespace {

std::string& Startup() {
    static std::string name;
    return name;
}

}  // namespace

void LanguageManager::SetStartupLanguage(std::string name) {
    Startup() = std::move(name);
}

const std::string& LanguageManager::StartupLanguage() {
    return Startup();
}

void LanguageManager::Init(DefaultLanguage buildLanguage) {
    if (!Startup().empty()) {
        ChangeLanguageTo(Startup());
        return;
    }
    ChangeLanguageTo(buildLanguage);
}

std::string LanguageManager::FromDeviceName(std::string_view deviceName) {
    if (deviceName == "ChineseSimplified") return std::string(CHINESE_SIMPLIFIED);
    if (deviceName == "ChineseTraditional") return std::string(CHINESE_TRADITIONAL);
    return std::string(deviceName);
}

void LanguageManager::ChangeLanguageTo(DefaultLanguage language) {
    switch (language) {
        case DefaultLanguage::Chinese_Simplified:
            Localization::SetCurrentLanguage(CHINESE_SIMPLIFIED);
            return;
        case DefaultLanguage::Chinese_Traditional:
            Localization::SetCurrentLanguage(CHINESE_TRADITIONAL);
            return;
        case DefaultLanguage::English:
            Localization::SetCurrentLanguage(ENGLISH);
            return;
        case DefaultLanguage::FollowSystem:
            break;
    }
    // Only FollowSystem gets here. FromDeviceName returns text, so the call below picks the
    // overload for names and does not recurse.
    const std::string device = SystemLanguage::Name();
    engine::Log::Info("LanguageManager: system language {}", device);
    ChangeLanguageTo(FromDeviceName(device));
}

void LanguageManager::ChangeLanguageTo(std::string_view languageName) {
    const std::string supported = Localization::GetSupportedLanguage(languageName, true);
    // The chosen value is a view, into `supported` when there was a match, so that string has to
    // outlive the call.
    Localization::SetCurrentLanguage(supported.empty() ? languageName : supported);
}

}  // namespace Vantor
