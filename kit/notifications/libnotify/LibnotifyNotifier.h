// LibnotifyNotifier: shows a desktop notification through libnotify (freedesktop
// notifications over the session bus). Linked by the app only; kit logic never needs it.
#pragma once

#include <string>
#include <string_view>

namespace Vantor {

class LibnotifyNotifier {
public:
    // Shows title and text now; false when there is no session bus or no notification
    // service (the reason goes to the log the first time).
    static bool Show(const std::string& title, const std::string& text);
    // Binds Show as the desktop notifier (app name as the service shows it).
    static void Install(std::string_view appName);
    // Unbinds it and lets libnotify go.
    static void Uninstall();
};

}  // namespace Vantor
