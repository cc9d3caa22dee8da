/*
 * Fetches a term's text in the current language and puts parameters into it, through fmt in one
 * form and by plain search and replace in the other. Where the term has no text in that language,
 * both warn and give an empty text, without the fallbacks of Localization::GetTranslation.
 */
#include "kit/core/Loc.h"

#include <fmt/args.h>

#include "engine/core/Log.h"
#include "kit/core/Localization.h"

namespace Vantor {

std::optional<std::string> Loc::Lookup(std::string_view term) {
    std::string text;
    if (Localization::TryGetTranslation(term, text)) return text;
    engine::Log::Warning(std::string(" IDT :") + std::string(term) + " is Null ");
    return std::nullopt;
}

std::string Loc::Format(std::string_view term, const std::string& text,
                        const std::vector<std::string>& params) {
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    // The parameters are already text, so a numeric marker such as "{0:d}" is a format error and
    // leaves the text unfilled.
    for (const std::string& p : params) args.push_back(p);
    try {
        return fmt::vformat(text, args);
    } catch (const fmt::format_error& e) {
        // A translator's stray brace or a marker beyond the parameters: show the text as it is.
        engine::Log::Warning("Loc: the text of '{}' does not format ({}): \"{}\"", term, e.what(),
                             text);
        return text;
    }
}

std::string Loc::GetModelTextMultiReplace(std::string_view term,
                                          const std::vector<std::string>* list) {
    std::string text;
    if (list == nullptr || !Localization::TryGetTranslation(term, text)) {
        engine::Log::Warning(std::string(" IDT :") + std::string(term) +
                             " is Null or replaceList is null ");
        return {};
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string marker = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text, so a value that contains its own marker
        // cannot loop forever. A marker for a later index inside a value is still replaced when
        // its turn comes.
        for (size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + (*list)[i].size())) {
            text.replace(at, marker.size(), (*list)[i]);
        }
    }
    return text;
}

}  // namespace Vantor
