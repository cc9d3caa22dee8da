// NotificationsManager: the two daily reminders, at 11:00 and 18:00, each with a text picked
// at random from NotificationsConfig; a time already past today goes to tomorrow.
#pragma once

#include <functional>
#include <string>

namespace Vantor {

class NotificationsManager {
public:
    static constexpr int MORNING_HOUR = 11;
    static constexpr int EVENING_HOUR = 18;

    // Reads NotificationsConfig (a missing asset is logged by the lookup and nothing is
    // scheduled); with items, schedules one random item at 11:00 and another at 18:00.
    static void Init();
    static void SendNotificationAtHour(const std::string& title, const std::string& text, int hour);

    // Picks an index below n. The reminders draw from their own generator so the game's
    // seeded random sequence stays as it is (tests bind their own; nullptr restores it).
    static void SetPicker(std::function<int(int n)> picker);
};

}  // namespace Vantor
