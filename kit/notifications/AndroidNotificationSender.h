// AndroidNotificationSender: schedules the reminders with the device's notification service
// (the host activity on the phone, the desktop service otherwise), remembers everything sent
// since start-up and sends it all again, from the current day, when the app comes back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/notifications/NotificationInfo.h"
#include "kit/notifications/NotificationService.h"

namespace Vantor {

class AndroidNotificationSender {
public:
    static constexpr std::string_view BEHAVIOUR_OBJECT = "NotificationBehaviour";

    // Once: the record list, the channel reset and the surviving "NotificationBehaviour"
    // object; later calls return at once.
    static void Init();
    static bool IsInitialized() { return isInitialized; }

    static void SendNotification(const std::string& title, const std::string& text, int day,
                                 int hour, int minute, int second);
    // Fire time: today at the info's clock time plus its days; a time already past moves on by
    // whole days, so a re-send never schedules into the past.
    static void SendNotification(const NotificationInfo& info);
    // Notification id back to 1, everything of the app cancelled, the channel registered.
    static void ResetNotificationChannel();
    // When initialised and something was sent: reset the channel and send every recorded info
    // again, in order.
    static void ReSendNotification();

    static const std::vector<NotificationInfo>& NotificationInfos() { return notificationInfos; }
    static int NotificationId() { return notificationId; }

    // The service used (tests; nullptr: chosen at Init by whether a host is installed).
    static void SetService(std::unique_ptr<NotificationService> service);
    static NotificationService* Service();
    // Back to the start state (tests, a new run).
    static void Reset();

private:
    static inline bool isInitialized = false;
    static inline int notificationId = 1;
    static inline std::vector<NotificationInfo> notificationInfos;
};

}  // namespace Vantor
