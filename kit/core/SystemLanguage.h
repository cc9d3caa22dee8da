// SystemLanguage: the device language as the platform names it ("ChineseSimplified",
// "ChineseTraditional", "English", ...). On the desktop it comes from the locales the windowing
// layer reports (bound by the app) and then from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class SystemLanguage {
public:
    using LocalesSource = std::function<std::vector<std::string>()>;
    using EnvSource = std::function<const char*(const char*)>;

    // The platform's name of the device language; "Unknown" when no source names one.
    static std::string Name();

    // The platform language name of one locale ("zh_CN.UTF-8" -> "ChineseSimplified",
    // "zh_TW" / "zh_HK" -> "ChineseTraditional", "en_GB" -> "English"); empty for the neutral
    // "C" / "POSIX" locale and for empty text, "Unknown" for a language the platform has no
    // name for.
    static std::string FromLocale(std::string_view locale);

    // The preferred locales of the windowing layer, best first (the app binds it; nullptr:
    // none).
    static void SetLocalesSource(LocalesSource source);
    // The environment lookup (std::getenv unless a test binds another; nullptr restores it).
    static void SetEnvSource(EnvSource source);
};

}  // namespace Vantor
