// Localization: the localisation table the game's texts come from, its current language and
// term lookup. The table is the "Localization" asset (LocalizationTable), loaded on first use;
// the language starts as the table's first one until someone (the language manager, the debug
// console, a test) chooses another. Listeners hear every change of the current language.
//
// Index: table - current language - lookup - language listeners.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kit/core/LocalizationTable.h"

namespace Vantor {

class Localization {
public:
    static constexpr std::string_view ASSET = "Localization";

    // ---- table -------------------------------------------------------------------------------
    // The loaded table; loads the asset on first use. nullptr (logged once per load attempt)
    // when the asset is missing or malformed: lookups then answer the term itself.
    static const LocalizationTable* Table();
    // Uses this table instead of the asset (tests, tools); nullptr forgets it.
    static void SetTable(std::unique_ptr<LocalizationTable> table);

    // ---- current language --------------------------------------------------------------------
    // The current language's name; the table's first language until one is chosen.
    static std::string CurrentLanguage();
    // Its code ("en"); empty when the current language is not in the table.
    static std::string CurrentLanguageCode();
    // Chooses the current language. A name the table lacks is kept as it is (texts then come
    // from the table's first language). Listeners hear it when the name changes.
    static void SetCurrentLanguage(std::string_view name);
    // The table's language for a name or a code: exact first; then, when ignoreRegion, the
    // first language whose name before " (" or whose code before "-" matches ("Chinese" ->
    // "Chinese (Simplified)", "zh" -> "Chinese (Simplified)"). Empty when none fits.
    static std::string GetSupportedLanguage(std::string_view nameOrCode, bool ignoreRegion = true);

    // ---- lookup ------------------------------------------------------------------------------
    // The term's text in the current language; false when the table has none there.
    static bool TryGetTranslation(std::string_view term, std::string& translation);
    // The text to show for a term: the current language's, else the table's first language's,
    // else the term itself. A term missing from every language is logged as a warning once.
    static std::string GetTranslation(std::string_view term);

    // ---- language listeners ------------------------------------------------------------------
    using ListenerId = int;
    static ListenerId AddLanguageListener(std::function<void()> listener);
    static void RemoveLanguageListener(ListenerId id);

    // Forgets the table, the chosen language, the listeners and the warnings (tests).
    static void Reset();
};

}  // namespace Vantor
