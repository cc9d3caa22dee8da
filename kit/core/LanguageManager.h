// LanguageManager: chooses the localisation table's language at start-up - fixed by the build
// or following the device - and switches it for testers.
#pragma once

#include <string>
#include <string_view>

#include "kit/core/DefaultLanguage.h"

namespace Vantor {

class LanguageManager {
public:
    static constexpr std::string_view CHINESE_SIMPLIFIED = "Chinese (Simplified)";
    static constexpr std::string_view CHINESE_TRADITIONAL = "Chinese (Traditional)";
    static constexpr std::string_view ENGLISH = "English";

    // The debug console's three buttons: label and the language it switches to.
    struct GMButton {
        std::string_view label;
        std::string_view language;
    };
    static constexpr GMButton GM_BUTTONS[] = {
        {"切换英文", ENGLISH},
        {"切换中文(简体)", CHINESE_SIMPLIFIED},
        {"切换中文(繁体)", CHINESE_TRADITIONAL},
    };

    // ChangeLanguageTo(the build's language), or to the start-up choice when one is set. The
    // caller adds the tester drawer when the build enables the console (the console sits above
    // this layer).
    static void Init(DefaultLanguage buildLanguage);
    // A language name chosen on the command line ("Chinese (Simplified)", "en", ...) that Init
    // uses instead of the build's; empty: none.
    static void SetStartupLanguage(std::string name);
    static const std::string& StartupLanguage();

    // FollowSystem: the device language ("ChineseSimplified" -> "Chinese (Simplified)",
    // "ChineseTraditional" -> "Chinese (Traditional)", others unchanged); the three fixed
    // languages are set directly.
    static void ChangeLanguageTo(DefaultLanguage language);
    // The table's best language for the name, regional variants ignored; a name the table
    // lacks becomes the current language unchanged.
    static void ChangeLanguageTo(std::string_view languageName);

    // The localisation name of a device language name.
    static std::string FromDeviceName(std::string_view deviceName);
};

}  // namespace Vantor
