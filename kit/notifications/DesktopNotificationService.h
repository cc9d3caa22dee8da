// DesktopNotificationService: local notifications on the desktop. The desktop has no service
// that fires later on its own, so the reminders wait here and are posted (through the notifier
// the app binds: freedesktop notifications) when their time arrives while the game runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/notifications/NotificationService.h"

namespace Vantor {

class DesktopNotificationService : public NotificationService {
public:
    // Shows one notification now; false when no notification service answers.
    using Notifier = std::function<bool(const std::string& title, const std::string& text)>;

    // The notifier of every desktop service (nullptr: none; reminders are then dropped when
    // due, logged once).
    static void SetNotifier(Notifier notifier);

    void ResetChannel() override;
    void Schedule(int id, const std::string& title, const std::string& text,
                  TimePoint fireTime) override;
    // Posts every reminder whose time has come, in fire-time order of scheduling.
    void Tick(TimePoint now) override;

    struct Pending {
        int id = 0;
        std::string title;
        std::string text;
        TimePoint fireTime;
    };
    const std::vector<Pending>& PendingNotifications() const { return pending_; }

private:
    std::vector<Pending> pending_;
    bool warned_ = false;
};

}  // namespace Vantor
