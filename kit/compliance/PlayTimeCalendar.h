// PlayTimeCalendar: the public holidays and the weekend days that are official working days,
// as "yyyy-MM-dd" texts from the data asset "PlayTimeCalendar", so later years are added
// without a rebuild. Days outside the tables follow the Friday/Saturday/Sunday rule.
#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

struct PlayTimeCalendar {
    static constexpr std::string_view TYPE_NAME = "PlayTimeCalendar";

    std::vector<std::string> holidays;
    std::vector<std::string> workingWeekends;

    bool IsHoliday(std::chrono::year_month_day date) const;
    bool IsWorkingWeekend(std::chrono::year_month_day date) const;
    // Friday, Saturday or Sunday.
    static bool IsWeekend(std::chrono::year_month_day date);
    // A listed holiday, or a Friday/Saturday/Sunday that is not a listed working day.
    bool IsHolidayOrWeekend(std::chrono::year_month_day date) const;

    // Both lists must hold "yyyy-MM-dd" dates; anything else throws AssetError naming the file,
    // the list and the entry.
    static std::unique_ptr<PlayTimeCalendar> Parse(const nlohmann::json& asset,
                                                   const std::string& file);
};

}  // namespace Vantor
