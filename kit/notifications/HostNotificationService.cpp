/*
 * Forwards channel set-up and scheduling to static methods of the host activity. The constructor's
 * host must not be null, as no call checks it.
 */
#include "kit/notifications/HostNotificationService.h"

#include <utility>

namespace Vantor {

HostNotificationService::HostNotificationService(std::shared_ptr<HostActivity> host)
    : host_(std::move(host)) {}

void HostNotificationService::ResetChannel() {
    // Reminders already handed over are cancelled before the channel is registered.
    host_->CallStatic(CANCEL_ALL, {});
    host_->CallStatic(
        REGISTER_CHANNEL,
        {std::string(CHANNEL_ID), std::string(CHANNEL_NAME), std::string(CHANNEL_DESCRIPTION),
         IMPORTANCE_HIGH, /*showBadge*/ true,
         /*lights*/ true, /*vibration*/ false, /*bypassDnd*/ false, VISIBILITY_PUBLIC});
}

void HostNotificationService::Schedule(int id, const std::string& title, const std::string& text,
                                       TimePoint fireTime) {
    // The host receives the fire time as whole milliseconds since the clock's epoch; the cast
    // drops any smaller part.
    const std::int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(fireTime.time_since_epoch()).count();
    host_->CallStatic(SCHEDULE,
                      {std::string(CHANNEL_ID), static_cast<std::int32_t>(id), title, text, ms});
}

}  // namespace Vantor
