/*
 * Reports set fields in one static state; Take joins whatever is set into one text, a line per
 * condition, and marks it shown. The fields stay set afterwards, so a new report that clears the
 * mark makes Take repeat the earlier conditions too, until Reset. Nothing here locks, so calls
 * from different threads must not overlap.
 */
#include "engine/core/PlayerDataNotice.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

struct NoticeState {
    std::optional<std::time_t> restoredFrom;  // the oldest generation put back
    bool fresh = false;
    bool cannotSave = false;
    bool shown = false;
};

NoticeState& State() {
    static NoticeState state;
    return state;
}

}  // namespace

void PlayerDataNotice::Restored(std::time_t savedAt) {
    auto& s = State();
    // Keeps the earliest time: reports of 200, 100 and 300 leave 100.
    s.restoredFrom = s.restoredFrom ? std::min(*s.restoredFrom, savedAt) : savedAt;
    s.shown = false;
}

void PlayerDataNotice::StartedFresh() {
    State().fresh = true;
    State().shown = false;
}

void PlayerDataNotice::CannotSave() {
    // A repeated report leaves before clearing the mark, so a store that fails on every write does
    // not raise the notice again.
    if (State().cannotSave) return;
    State().cannotSave = true;
    State().shown = false;
}

bool PlayerDataNotice::Pending() {
    const auto& s = State();
    return !s.shown && (s.restoredFrom || s.fresh || s.cannotSave);
}

std::string PlayerDataNotice::RestoredText(std::time_t savedAt) {
    std::tm local{};
    localtime_r(&savedAt, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local);
    return std::string("Your progress was restored from ") + stamp;
}

std::string PlayerDataNotice::Take() {
    if (!Pending()) return {};
    auto& s = State();
    s.shown = true;
    std::string text;
    const auto add = [&](const std::string& line) {
        if (!text.empty()) text += "\n";
        text += line;
    };
    if (s.restoredFrom) add(RestoredText(*s.restoredFrom));
    if (s.fresh) add("Your saved progress was damaged and no good copy was left; a new game starts");
    if (s.cannotSave) add("Your progress cannot be saved: the data folder cannot be written");
    return text;
}

bool PlayerDataNotice::SavingDisabled() { return State().cannotSave; }

void PlayerDataNotice::Reset() { State() = NoticeState{}; }

}  // namespace engine
