/*
 * Supplies the current time from a replaceable function and turns a day plus an offset into a
 * local time of day through the C library's calendar conversion.
 */
#include "kit/notifications/NotificationClock.h"

#include <ctime>
#include <utility>

namespace Vantor {

namespace {

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
std::function<NotificationClock::TimePoint()>& Source() {
    static std::function<NotificationClock::TimePoint()> source;
    return source;
}

}  // namespace

NotificationClock::TimePoint NotificationClock::Now() {
    return Source() ? Source()() : std::chrono::system_clock::now();
}

void NotificationClock::Set(std::function<TimePoint()> now) {
    Source() = std::move(now);
}

NotificationClock::TimePoint NotificationClock::LocalTimeOn(TimePoint day, int days, int hour,
                                                            int minute, int second) {
    const std::time_t t = std::chrono::system_clock::to_time_t(day);
    std::tm local{};
    localtime_r(&t, &local);
    // 31 January plus 1 day gives day 32, which mktime turns into 1 February.
    local.tm_mday += days;  // mktime carries into the month and year
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // let the zone's rules decide for that date
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace Vantor
