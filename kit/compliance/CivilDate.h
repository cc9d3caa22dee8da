// CivilDate: calendar dates and local wall-clock times as the compliance rules read them
// ("yyyy-MM-dd" texts, the day of the week, the hour), free of any time zone arithmetic.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor {

// A local date and time of day.
struct LocalDateTime {
    std::chrono::year_month_day date{};
    int hour = 0;
    int minute = 0;
};

class CivilDate {
public:
    // Exactly four digits, "-", two digits, "-", two digits, naming a real day of years 1..9999
    // ("2021-02-30" is none).
    static std::optional<std::chrono::year_month_day> Parse(std::string_view text);
    // "yy-MM-dd" with the two-digit year read 00-29 as 2000-2029 and 30-99 as 1930-1999.
    static std::optional<std::chrono::year_month_day> ParseShortYear(std::string_view text);
    static std::string Format(std::chrono::year_month_day date);
    // Sunday = 0 ... Saturday = 6.
    static unsigned Weekday(std::chrono::year_month_day date);
    // Whole years from birth to on: the years between, less one when on falls before the
    // birthday in its year (someone born on 29 February has their birthday on 1 March in a
    // common year).
    static int AgeOn(std::chrono::year_month_day birth, std::chrono::year_month_day on);
    // The local date and time now.
    static LocalDateTime Now();
};

}  // namespace Vantor
