/*
 * Answers whether a date is a day off by combining two date lists from a JSON asset with a fixed
 * weekday rule. Parse fills both lists and rejects malformed entries up front, and the queries
 * then compare dates as text. A calendar with empty lists is valid and leaves the weekday rule
 * alone to decide.
 */
#include "kit/compliance/PlayTimeCalendar.h"

#include <algorithm>

#include "kit/bridge/AssetFields.h"
#include "kit/compliance/CivilDate.h"

namespace Vantor {
namespace {

// Compares by text, so a listed date matches when it is spelled exactly as CivilDate::Format
// writes it.
bool Contains(const std::vector<std::string>& dates, std::chrono::year_month_day date) {
    const std::string text = CivilDate::Format(date);
    return std::find(dates.begin(), dates.end(), text) != dates.end();
}

std::vector<std::string> ReadDates(const nlohmann::json& asset, const std::string& file,
                                   const char* field) {
    std::vector<std::string> out;
    const auto it = asset.find(field);
    // A missing field is an empty list, not an error.
    if (it == asset.end()) return out;
    if (!it->is_array()) {
        throw AssetError(file + ": field \"" + field + "\" must be a list of \"yyyy-MM-dd\" dates");
    }
    for (const auto& entry : *it) {
        // Checked at load time because a misspelled date would otherwise just never match in
        // Contains.
        if (!entry.is_string() || !CivilDate::Parse(entry.get<std::string>())) {
            throw AssetError(file + ": field \"" + field + "\" holds " + entry.dump() +
                             ", which is not a \"yyyy-MM-dd\" date");
        }
        out.push_back(entry.get<std::string>());
    }
    return out;
}

}  // namespace

bool PlayTimeCalendar::IsHoliday(std::chrono::year_month_day date) const {
    return Contains(holidays, date);
}

bool PlayTimeCalendar::IsWorkingWeekend(std::chrono::year_month_day date) const {
    return Contains(workingWeekends, date);
}

bool PlayTimeCalendar::IsWeekend(std::chrono::year_month_day date) {
    const unsigned day = CivilDate::Weekday(date);
    // Day 0 is Sunday, 5 is Friday and 6 is Saturday.
    return day == 0 || day == 5 || day == 6;
}

bool PlayTimeCalendar::IsHolidayOrWeekend(std::chrono::year_month_day date) const {
    // The holiday list is asked first, so a date that stands in both lists counts as a holiday.
    if (IsHoliday(date)) return true;
    return IsWeekend(date) && !IsWorkingWeekend(date);
}

std::unique_ptr<PlayTimeCalendar> PlayTimeCalendar::Parse(const nlohmann::json& asset,
                                                          const std::string& file) {
    if (!asset.is_object()) throw AssetError(file + ": the calendar must be a JSON object");
    auto calendar = std::make_unique<PlayTimeCalendar>();
    calendar->holidays = ReadDates(asset, file, "holidays");
    calendar->workingWeekends = ReadDates(asset, file, "workingWeekends");
    return calendar;
}

}  // namespace Vantor
