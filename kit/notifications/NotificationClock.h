// NotificationClock: the wall clock the reminders are timed by (settable in tests), and local
// calendar arithmetic on it.
#pragma once

#include <chrono>
#include <functional>

namespace Vantor {

class NotificationClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // nullptr restores the system clock.
    static void Set(std::function<TimePoint()> now);

    // The local date of `day`, plus `days` days, at hour:minute:second local time.
    static TimePoint LocalTimeOn(TimePoint day, int days, int hour, int minute, int second);
};

}  // namespace Vantor
