// NotificationService: the device's local-notification service as the sender uses it: reset
// the app's channel (cancelling everything scheduled or shown) and schedule one notification.
#pragma once

#include <chrono>
#include <string>

namespace Vantor {

class NotificationService {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~NotificationService() = default;
    // Cancels every notification of the app, scheduled or shown, and registers the channel.
    virtual void ResetChannel() = 0;
    virtual void Schedule(int id, const std::string& title, const std::string& text,
                          TimePoint fireTime) = 0;
    // Called every frame while the game runs (a service that posts by itself does nothing).
    virtual void Tick(TimePoint /*now*/) {}
};

}  // namespace Vantor
