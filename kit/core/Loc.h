// Loc: localised texts with parameters. GetModelText fills "{0}", "{1}", ... with the text
// forms of its parameters; GetModelTextMultiReplace replaces the markers from a list.
#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class Loc {
public:
    template <typename... P>
    static std::string GetModelText(std::string_view term, const P&... params) {
        static_assert(sizeof...(P) >= 1 && sizeof...(P) <= 4, "one to four parameters");
        std::optional<std::string> text = Lookup(term);
        if (!text) return {};
        return Format(term, *text, {fmt::format("{}", params)...});
    }

    // Replaces each "{i}" by list[i] for i below the list's length; other markers stay.
    // A missing translation or list logs a warning and gives the empty text.
    static std::string GetModelTextMultiReplace(std::string_view term,
                                                const std::vector<std::string>* list);
    static std::string GetModelTextMultiReplace(std::string_view term,
                                                const std::vector<std::string>& list) {
        return GetModelTextMultiReplace(term, &list);
    }

private:
    // The current language's translation; nullopt (with the warning) when there is none.
    static std::optional<std::string> Lookup(std::string_view term);
    static std::string Format(std::string_view term, const std::string& text,
                              const std::vector<std::string>& params);
};

}  // namespace Vantor
