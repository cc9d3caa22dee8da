/*
 * Chooses the reminder texts and decides whether each goes out today or tomorrow. Init draws an
 * index with Pick for each reminder, and SendNotificationAtHour compares the wanted hour with
 * NotificationClock before handing a day delay to AndroidNotificationSender.
 */
#include "kit/notifications/NotificationsManager.h"

#include <random>
#include <utility>

#include "engine/core/Log.h"
#include "kit/core/ResourcesManager.h"
#include "kit/notifications/AndroidNotificationSender.h"
#include "kit/notifications/NotificationClock.h"
#include "kit/notifications/NotificationsConfig.h"

namespace Vantor {

namespace {

std::function<int(int)>& Picker() {
    static std::function<int(int)> picker;
    return picker;
}

int Pick(int n) {
    // A bound picker must return 0 to n - 1, because Init indexes the items with the result.
    if (Picker()) return Picker()(n);
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive, hence n - 1; n must be at least 1, which Init ensures by
    // returning on an empty list.
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}

}  // namespace

void NotificationsManager::SetPicker(std::function<int(int n)> picker) {
    Picker() = std::move(picker);
}

void NotificationsManager::Init() {
    const auto config = ResourcesManager::GetAsset<NotificationsConfig>();
    if (!config || config->NotificationItems.empty()) return;
    const auto& items = config->NotificationItems;
    const int count = static_cast<int>(items.size());
    const NotificationItem& morning = items[static_cast<size_t>(Pick(count))];
    SendNotificationAtHour(morning.Title, morning.Desc, MORNING_HOUR);
    // This is an independent draw, so both reminders can carry the same item.
    const NotificationItem& evening = items[static_cast<size_t>(Pick(count))];
    SendNotificationAtHour(evening.Title, evening.Desc, EVENING_HOUR);
}

void NotificationsManager::SendNotificationAtHour(const std::string& title, const std::string& text,
                                                  int hour) {
    const auto now = NotificationClock::Now();
    const auto target = NotificationClock::LocalTimeOn(now, 0, hour, 0, 0);
    // At 12:30, hour 11 gives 1 and hour 18 gives 0; a target equal to now also moves to tomorrow.
    const int dayDelay = target <= now ? 1 : 0;
    engine::Log::Info(" SendNotificationAtHour : title:{}, text:{}, dayDelay:{}, hour:{}, ", title,
                      text, dayDelay, hour);
    AndroidNotificationSender::SendNotification(title, text, dayDelay, hour, 0, 0);
}

}  // namespace Vantor
