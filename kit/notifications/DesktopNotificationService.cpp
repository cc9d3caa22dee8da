/*
 * Holds reminders in memory until Tick finds them due, then passes them to the notifier. The
 * waiting list belongs to each service, while the notifier is shared by all of them. Nothing fires
 * between Tick calls.
 */
#include "kit/notifications/DesktopNotificationService.h"

#include <utility>

#include "engine/core/Log.h"

namespace Vantor {

namespace {

DesktopNotificationService::Notifier& BoundNotifier() {
    static DesktopNotificationService::Notifier notifier;
    return notifier;
}

}  // namespace

void DesktopNotificationService::SetNotifier(Notifier notifier) {
    BoundNotifier() = std::move(notifier);
}

void DesktopNotificationService::ResetChannel() {
    pending_.clear();
}

void DesktopNotificationService::Schedule(int id, const std::string& title, const std::string& text,
                                          TimePoint fireTime) {
    pending_.push_back({id, title, text, fireTime});
}

void DesktopNotificationService::Tick(TimePoint now) {
    // Walks in the order of the Schedule calls, not sorted by time. The index moves only past
    // reminders that stay, since an erase shifts the next one into the same slot.
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].fireTime > now) {
            ++i;
            continue;
        }
        // Taken off the list before posting, so a reminder that fails to show is not tried again.
        const Pending due = std::move(pending_[i]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!BoundNotifier()) {
            // A run without notifications (headless): nothing to show them with.
            if (!warned_)
                engine::Log::Info("Notifications: \"{}\" is due; this run shows none", due.title);
            warned_ = true;
            continue;
        }
        // The notifier must stay first in the condition: testing warned_ first would stop all
        // posting after one failure.
        if (!BoundNotifier()(due.title, due.text) && !warned_) {
            // A desktop without a notification service: say so once and play on.
            warned_ = true;
            engine::Log::Warning(
                "Notifications: no desktop notification service answered; reminders are not "
                "shown");
        }
    }
}

}  // namespace Vantor
