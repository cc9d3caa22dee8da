/*
 * Turns locale strings into platform language names, asking the bound locale source first and the
 * environment second. Name passes each candidate to FromLocale and stops at the first non-empty
 * answer, so neutral locales are skipped while an unsupported language ends the search with
 * "Unknown". Both sources are replaceable functions held in function-local statics, which start
 * out empty.
 */
#include "kit/core/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Vantor {

namespace {

SystemLanguage::LocalesSource& Locales() {
    static SystemLanguage::LocalesSource source;
    return source;
}

SystemLanguage::EnvSource& Env() {
    static SystemLanguage::EnvSource source;
    return source;
}

const char* GetEnv(const char* name) {
    return Env() ? Env()(name) : std::getenv(name);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct LanguageName {
    const char* code;
    const char* name;
};

// ISO 639-1 codes to the platform's language names.
constexpr LanguageName NAMES[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},    {"eu", "Basque"},    {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},   {"cs", "Czech"},     {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},   {"et", "Estonian"},  {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},    {"de", "German"},    {"el", "Greek"},
    {"he", "Hebrew"},        {"hu", "Hungarian"}, {"is", "Icelandic"}, {"id", "Indonesian"},
    {"it", "Italian"},       {"ja", "Japanese"},  {"ko", "Korean"},    {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"nb", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},   {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"}, {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},   {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
};

// Chinese is told apart by script or region: Hant and TW / HK / MO are Traditional.
std::string Chinese(const std::string& rest) {
    // rest is already lower case and has underscores only: "zh-Hant-HK" arrives as "_hant_hk". A
    // bare "zh" gives an empty rest and so counts as Simplified.
    const bool traditional =
        rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
        rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
}

}  // namespace

std::string SystemLanguage::FromLocale(std::string_view locale) {
    // "zh_CN.UTF-8@euro" -> "zh_cn"
    std::string text = Lower(locale.substr(0, locale.find_first_of(".@")));
    if (text.empty() || text == "c" || text == "posix") return {};
    // Hyphenated tags take the same path as POSIX names: "pt-BR" becomes "pt_br", is cut at 2 into
    // "pt" and "_br", and yields "Portuguese".
    std::replace(text.begin(), text.end(), '-', '_');
    const size_t cut = text.find('_');
    const std::string language = text.substr(0, cut);
    // Without an underscore cut is npos, and substr(npos) would throw std::out_of_range, so that
    // case is handled apart.
    const std::string rest = cut == std::string::npos ? std::string() : text.substr(cut);
    if (language == "zh") return Chinese(rest);
    for (const auto& entry : NAMES) {
        if (language == entry.code) return entry.name;
    }
    return "Unknown";
}

std::string SystemLanguage::Name() {
    if (Locales()) {
        for (const std::string& locale : Locales()()) {
            std::string name = FromLocale(locale);
            // "Unknown" is not empty and is returned at once: for "C", "xx", "fr" the first is
            // skipped, the second answers "Unknown" and "fr" is never tried.
            if (!name.empty()) return name;
        }
    }
    // LANGUAGE is a colon-separated list of preferences; the others hold one locale.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = GetEnv(variable);
        if (value == nullptr) continue;
        std::string_view list(value);
        while (!list.empty()) {
            const size_t colon = list.find(':');
            // For "C:de_DE" the first piece "C" gives an empty name, the prefix up to the colon is
            // removed, and "de_DE" then gives "German".
            std::string name = FromLocale(list.substr(0, colon));
            if (!name.empty()) return name;
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    return "Unknown";
}

void SystemLanguage::SetLocalesSource(LocalesSource source) {
    Locales() = std::move(source);
}

void SystemLanguage::SetEnvSource(EnvSource source) {
    Env() = std::move(source);
}

}  // namespace Vantor
