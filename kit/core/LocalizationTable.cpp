/*
 * Turns the parsed localisation asset into a table and answers lookups on it. Parse reads the
 * languages first, because their order fixes the slot each translation gets in a term's row. A
 * lookup then has two steps: LanguageIndex turns a language name into that slot number, and Find
 * takes the term and the number. Input that breaks a check ends in Fail, so the caller of Parse
 * gets a whole table or an exception.
 */
#include "kit/core/LocalizationTable.h"

#include <fmt/format.h>

#include "engine/core/Resources.h"

namespace Vantor {
namespace {

[[noreturn]] void Fail(const std::string& file, std::string_view field, const nlohmann::json& value,
                       std::string_view expected) {
    throw engine::ResourceError(
        fmt::format("{}: field \"{}\" is {} (expected {})", file, field, value.dump(), expected));
}

std::string RequireText(const nlohmann::json& object, const std::string& file,
                        const std::string& where, const char* key) {
    const auto it = object.find(key);
    // A missing key becomes a JSON null here, so it fails the string test below and the message
    // shows it as null.
    const nlohmann::json value = it == object.end() ? nlohmann::json() : *it;
    if (!value.is_string() || value.get<std::string>().empty()) {
        Fail(file, where + "." + key, value, "a non-empty text");
    }
    return value.get<std::string>();
}

}  // namespace

int LocalizationTable::LanguageIndex(std::string_view name) const {
    for (size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The -1 that LanguageIndex gives for an unknown name can be passed straight in: it yields
// nullptr, as does an index past the end of the row.
const std::string* LocalizationTable::Find(std::string_view term, int languageIndex) const {
    const auto it = terms.find(term);
    if (it == terms.end() || languageIndex < 0 ||
        languageIndex >= static_cast<int>(it->second.size())) {
        return nullptr;
    }
    const std::string& text = it->second[static_cast<size_t>(languageIndex)];
    return text.empty() ? nullptr : &text;
}

std::unique_ptr<LocalizationTable> LocalizationTable::Parse(const nlohmann::json& asset,
                                                            const std::string& file) {
    if (!asset.is_object()) Fail(file, "(root)", asset, "an object");
    auto table = std::make_unique<LocalizationTable>();

    const auto languages = asset.find("languages");
    if (languages == asset.end() || !languages->is_array() || languages->empty()) {
        Fail(file, "languages", languages == asset.end() ? nlohmann::json() : *languages,
             "a non-empty array of {\"name\", \"code\"}");
    }
    for (size_t i = 0; i < languages->size(); ++i) {
        const nlohmann::json& l = (*languages)[i];
        const std::string where = fmt::format("languages[{}]", i);
        if (!l.is_object()) Fail(file, where, l, "an object with \"name\" and \"code\"");
        Language language{RequireText(l, file, where, "name"), RequireText(l, file, where, "code")};
        // Both parts must be unique because lookups stop at the first match: LanguageIndex by
        // name, the term loop below by code.
        for (const Language& other : table->languages) {
            if (other.name == language.name || other.code == language.code) {
                Fail(file, where, l, "a language named and coded only once");
            }
        }
        table->languages.push_back(std::move(language));
    }

    const auto terms = asset.find("terms");
    if (terms == asset.end()) return table;
    if (!terms->is_object()) Fail(file, "terms", *terms, "an object of terms");
    for (const auto& [term, texts] : terms->items()) {
        const std::string where = "terms." + term;
        if (!texts.is_object()) Fail(file, where, texts, "an object of texts by language code");
        // One empty slot per language, so a code the term leaves out stays "" and Find reports it
        // as nullptr. With languages en and zh-CN and a term that has only zh-CN, index 0 gives
        // nullptr and index 1 the text.
        std::vector<std::string> row(table->languages.size());
        for (const auto& [code, text] : texts.items()) {
            size_t index = 0;
            // Ends with index equal to the number of languages when no language has this code.
            while (index < table->languages.size() && table->languages[index].code != code) {
                ++index;
            }
            if (index == table->languages.size()) {
                Fail(file, where + "." + code, text, "a text under a code of \"languages\"");
            }
            if (!text.is_string()) Fail(file, where + "." + code, text, "a text");
            row[index] = text.get<std::string>();
        }
        table->terms.emplace(term, std::move(row));
    }
    return table;
}

}  // namespace Vantor
