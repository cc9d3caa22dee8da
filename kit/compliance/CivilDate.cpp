/*
 * Turns fixed-width date texts into checked calendar dates and back, and works out weekdays, ages
 * and the local time. Both parsers take the same path: length and dashes first, then Digits for
 * each number, then Make to reject days that do not exist. Weekday, AgeOn and Format do no
 * checking and rely on being given a valid date.
 */
#include "kit/compliance/CivilDate.h"

#include <cstdio>
#include <ctime>

namespace Vantor {
namespace {

// Accepts digits only, so signs and spaces fail. On failure value may hold a partly read number,
// which callers must ignore.
bool Digits(std::string_view text, size_t from, size_t count, int& value) {
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<std::chrono::year_month_day> Make(int year, int month, int day) {
    // Year 0 needs its own test because std::chrono accepts it: "0000-01-01" would pass ok().
    if (year < 1) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Catches months such as 13 and days past the month's end, leap years included: 2023-02-29
    // fails, 2024-02-29 passes.
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace

std::optional<std::chrono::year_month_day> CivilDate::Parse(std::string_view text) {
    int year = 0, month = 0, day = 0;
    // The length is tested first, which keeps the fixed indexes in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day))
        return std::nullopt;
    return Make(year, month, day);
}

std::optional<std::chrono::year_month_day> CivilDate::ParseShortYear(std::string_view text) {
    int year = 0, month = 0, day = 0;
    if (text.size() != 8 || text[2] != '-' || text[5] != '-') return std::nullopt;
    if (!Digits(text, 0, 2, year) || !Digits(text, 3, 2, month) || !Digits(text, 6, 2, day))
        return std::nullopt;
    return Make(year < 30 ? 2000 + year : 1900 + year, month, day);
}

std::string CivilDate::Format(std::chrono::year_month_day date) {
    char text[16];
    // Zero padding keeps years 1 to 9999 at ten characters, so Parse can read the result back:
    // year 5 is written as 0005.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

unsigned CivilDate::Weekday(std::chrono::year_month_day date) {
    return std::chrono::weekday(std::chrono::sys_days(date)).c_encoding();
}

int CivilDate::AgeOn(std::chrono::year_month_day birth, std::chrono::year_month_day on) {
    int age = static_cast<int>(on.year()) - static_cast<int>(birth.year());
    const unsigned onMonth = static_cast<unsigned>(on.month());
    const unsigned birthMonth = static_cast<unsigned>(birth.month());
    // Born 2010-05-20, on 2024-05-19: 14 by years, less one makes 13; a day later it stays 14. A
    // date before the birth gives a negative age.
    if (onMonth < birthMonth || (onMonth == birthMonth && static_cast<unsigned>(on.day()) <
                                                              static_cast<unsigned>(birth.day()))) {
        --age;
    }
    return age;
}

LocalDateTime CivilDate::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime out;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    out.date =
        std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                    std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                    std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    return out;
}

}  // namespace Vantor
