/*
 * Passes two engine callbacks on: gaining focus re-sends the reminders, losing it does nothing,
 * and each update ticks the service if one exists.
 */
#include "kit/notifications/NotificationSender.h"

#include "kit/notifications/AndroidNotificationSender.h"
#include "kit/notifications/NotificationClock.h"

namespace Vantor {

void NotificationSender::OnApplicationFocus(bool focused) {
    if (focused) AndroidNotificationSender::ReSendNotification();
}

void NotificationSender::Update() {
    if (auto* service = AndroidNotificationSender::Service())
        service->Tick(NotificationClock::Now());
}

}  // namespace Vantor
