// LocalizationTable: the localisation asset ("Localization"): the languages the game is
// translated into (display name and code) and every term with its text per language.
//
//   {"languages": [{"name": "English", "code": "en"}, ...],
//    "terms": {"Level": {"en": "Level", "zh-CN": "关卡"}, ...}}
//
// A term may leave a language out; lookups then see no translation for it.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class LocalizationTable {
public:
    struct Language {
        std::string name;  // "English", "Chinese (Simplified)", ...
        std::string code;  // "en", "zh-CN", ...
    };

    std::vector<Language> languages;
    // Term -> text per language, in the order of `languages` ("" = not translated).
    std::map<std::string, std::vector<std::string>, std::less<>> terms;

    // Position of the language with this name, -1 when the table lacks it.
    int LanguageIndex(std::string_view name) const;
    // The term's text in that language; nullptr when the term or its text there is missing.
    const std::string* Find(std::string_view term, int languageIndex) const;

    // Throws engine::ResourceError naming the file, the field and the value for a malformed
    // asset (not an object, a language without name or code, a duplicate language, a text that
    // is not a string, a code no language has).
    static std::unique_ptr<LocalizationTable> Parse(const nlohmann::json& asset,
                                                    const std::string& file);
};

}  // namespace Vantor
