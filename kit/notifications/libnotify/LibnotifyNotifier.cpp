/*
 * Connects the desktop notification service to libnotify: Install stores the application name and
 * binds Show, and the library itself is started by the first Show that needs it.
 */
#include "kit/notifications/libnotify/LibnotifyNotifier.h"

#include <libnotify/notify.h>

#include "engine/core/Log.h"
#include "kit/notifications/DesktopNotificationService.h"

namespace Vantor {

namespace {

std::string& AppName() {
    static std::string name = "Unpark";
    return name;
}

bool failureLogged = false;

}  // namespace

bool LibnotifyNotifier::Show(const std::string& title, const std::string& text) {
    // The name is read only at initialisation, so a later Install does not rename a running
    // session.
    if (!notify_is_initted() && !notify_init(AppName().c_str())) return false;
    NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(n, &error);
    if (!shown && !failureLogged) {
        failureLogged = true;
        engine::Log::Info("Notifications: libnotify: {}",
                          error != nullptr ? error->message : "the notification was not shown");
    }
    // The caller owns the error, so it is freed only after its message has been logged.
    if (error != nullptr) g_error_free(error);
    g_object_unref(G_OBJECT(n));
    return shown;
}

void LibnotifyNotifier::Install(std::string_view appName) {
    AppName() = std::string(appName);
    DesktopNotificationService::SetNotifier(&LibnotifyNotifier::Show);
}

void LibnotifyNotifier::Uninstall() {
    // Unbinding comes first, so the service cannot call Show and start the library again after the
    // shutdown.
    DesktopNotificationService::SetNotifier(nullptr);
    if (notify_is_initted()) notify_uninit();
}

}  // namespace Vantor
