// HostNotificationService: local notifications through the host activity: the channel, the
// cancel-all and each scheduled notification are static calls of the host class.
#pragma once

#include <memory>
#include <string_view>

#include "kit/bridge/HostActivity.h"
#include "kit/notifications/NotificationService.h"

namespace Vantor {

class HostNotificationService : public NotificationService {
public:
    static constexpr std::string_view CHANNEL_ID = "channel_id";
    static constexpr std::string_view CHANNEL_NAME = "Default Channel";
    static constexpr std::string_view CHANNEL_DESCRIPTION = "Generic notifications";
    // The platform's values of "high importance" and "public on the lock screen".
    static constexpr std::int32_t IMPORTANCE_HIGH = 4;
    static constexpr std::int32_t VISIBILITY_PUBLIC = 1;

    // Host methods.
    static constexpr std::string_view CANCEL_ALL = "cancelAllNotifications";
    // (id, name, description, importance, showBadge, lights, vibration, bypassDnd, visibility)
    static constexpr std::string_view REGISTER_CHANNEL = "registerNotificationChannel";
    // (channel id, notification id, title, text, fire time in ms since the epoch)
    static constexpr std::string_view SCHEDULE = "scheduleNotification";

    explicit HostNotificationService(std::shared_ptr<HostActivity> host);

    void ResetChannel() override;
    void Schedule(int id, const std::string& title, const std::string& text,
                  TimePoint fireTime) override;

private:
    std::shared_ptr<HostActivity> host_;
};

}  // namespace Vantor
