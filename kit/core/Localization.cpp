/*
 * Answers terms with texts from one table, kept in process-wide state with the chosen language and
 * the listeners. Lookups get the table from Table, which loads it when first needed, and the
 * language's position in it from CurrentIndex. SetTable and a change of language call the
 * listeners before they return, while Reset drops them without a call.
 */
#include "kit/core/Localization.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Vantor {
namespace {

struct State {
    std::unique_ptr<LocalizationTable> table;
    // Set once loading has been tried or a table was supplied, so a failed load is not repeated
    // for each text until Reset.
    bool loadTried = false;
    std::string language;  // empty: the table's first
    // In id order (ids only grow, so adding appends). A list with room rather than a map:
    // every text of a page joins as the page opens, and a map took a node for each.
    std::vector<std::pair<Localization::ListenerId, std::function<void()>>> listeners;
    Localization::ListenerId nextId = 1;
    std::set<std::string, std::less<>> warned;

    // This is initial room, not a limit; the list still grows beyond 256.
    State() { listeners.reserve(256); }
};

State& S() {
    static State state;
    return state;
}

// "Chinese (Simplified)" -> "Chinese"; "zh-CN" -> "zh".
std::string_view Base(std::string_view text, std::string_view separator) {
    const size_t cut = text.find(separator);
    return cut == std::string_view::npos ? text : text.substr(0, cut);
}

// Gives 0, the table's first language, while none is chosen. The index is negative for a chosen
// language that the table lacks, so check it before using it to index `languages`.
int CurrentIndex(const LocalizationTable& table) {
    const std::string& language = S().language;
    return language.empty() ? 0 : table.LanguageIndex(language);
}

// Because of the copy, a listener removed during the round may still be called in it, and one
// added is first called at the next change. What a listener captures must last until the round
// ends.
void NotifyLanguageChanged() {
    // Copied first: a listener may add or remove listeners.
    std::vector<std::function<void()>> calls;
    for (const auto& [id, fn] : S().listeners) calls.push_back(fn);
    for (const auto& fn : calls) fn();
}

}  // namespace

// ---- table -----------------------------------------------------------------------------------

const LocalizationTable* Localization::Table() {
    State& s = S();
    if (s.table || s.loadTried) return s.table.get();
    s.loadTried = true;
    const nlohmann::json* asset = engine::Resources::LoadJson(ASSET);
    if (asset == nullptr) return nullptr;  // Resources has logged the file
    try {
        s.table = LocalizationTable::Parse(*asset, engine::Resources::JsonFile(ASSET).string());
    } catch (const std::exception& e) {
        engine::Log::Error("Localization: {}; texts show their terms", e.what());
    }
    return s.table.get();
}

// The chosen language stays, but the warnings start afresh, since other terms may be missing now.
// Listeners are called even though the language is the same, because its texts may differ. After
// nullptr the asset is not loaded again until Reset.
void Localization::SetTable(std::unique_ptr<LocalizationTable> table) {
    S().table = std::move(table);
    S().loadTried = true;
    S().warned.clear();
    NotifyLanguageChanged();
}

// ---- current language ------------------------------------------------------------------------

std::string Localization::CurrentLanguage() {
    if (!S().language.empty()) return S().language;
    const LocalizationTable* table = Table();
    return table && !table->languages.empty() ? table->languages.front().name : std::string();
}

std::string Localization::CurrentLanguageCode() {
    const LocalizationTable* table = Table();
    if (!table) return {};
    const int index = CurrentIndex(*table);
    return index < 0 ? std::string() : table->languages[static_cast<size_t>(index)].code;
}

void Localization::SetCurrentLanguage(std::string_view name) {
    // The comparison uses the effective name: choosing the table's first language while none is
    // chosen changes nothing, and the stored name stays empty.
    if (CurrentLanguage() == name) return;
    S().language = std::string(name);
    NotifyLanguageChanged();
}

std::string Localization::GetSupportedLanguage(std::string_view nameOrCode, bool ignoreRegion) {
    const LocalizationTable* table = Table();
    if (!table || nameOrCode.empty()) return {};
    // Exact matches get a full pass of their own, so "Chinese (Traditional)" is found even when
    // "Chinese (Simplified)" stands before it and shares its base.
    for (const auto& l : table->languages) {
        if (l.name == nameOrCode || l.code == nameOrCode) return l.name;
    }
    if (!ignoreRegion) return {};
    const std::string_view nameBase = Base(nameOrCode, " (");
    const std::string_view codeBase = Base(nameOrCode, "-");
    for (const auto& l : table->languages) {
        if (Base(l.name, " (") == nameBase || Base(l.code, "-") == codeBase) return l.name;
    }
    return {};
}

// ---- lookup ----------------------------------------------------------------------------------

bool Localization::TryGetTranslation(std::string_view term, std::string& translation) {
    const LocalizationTable* table = Table();
    if (!table) return false;
    const std::string* text = table->Find(term, CurrentIndex(*table));
    if (!text) return false;
    translation = *text;
    return true;
}

std::string Localization::GetTranslation(std::string_view term) {
    std::string text;
    if (TryGetTranslation(term, text)) return text;
    if (const LocalizationTable* table = Table()) {
        if (const std::string* base = table->Find(term, 0)) return *base;
    }
    // insert reports true only for a term not yet in the set, which limits the warning to one per
    // term until the set is cleared.
    if (S().warned.insert(std::string(term)).second) {
        engine::Log::Warning("Localization: no text for the term \"{}\"", term);
    }
    return std::string(term);
}

// ---- language listeners ----------------------------------------------------------------------

Localization::ListenerId Localization::AddLanguageListener(std::function<void()> listener) {
    const ListenerId id = S().nextId++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveLanguageListener(ListenerId id) {
    auto& listeners = S().listeners;
    // The binary search relies on ascending ids, which appending and erasing both preserve. An id
    // that is unknown or already removed does nothing.
    const auto at = std::lower_bound(listeners.begin(), listeners.end(), id,
                                     [](const auto& entry, ListenerId key) { return entry.first < key; });
    if (at != listeners.end() && at->first == id) listeners.erase(at);
}

// nextId is left alone, so an id handed out before the reset cannot remove a listener added after
// it.
void Localization::Reset() {
    State& s = S();
    s.table.reset();
    s.loadTried = false;
    s.language.clear();
    s.listeners.clear();
    s.warned.clear();
}

}  // namespace Vantor
