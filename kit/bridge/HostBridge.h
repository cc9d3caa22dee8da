// HostBridge: where the phone handlers find the host activity (installed by the platform glue,
// or by tests with a recording fake) and how host messages reach scene objects by name.
#pragma once

#include <memory>
#include <string_view>

#include "kit/bridge/HostActivity.h"

namespace Vantor {

class HostBridge {
public:
    // The host of this process; the managers bind the phone handlers exactly when one is
    // installed, and the host-less handlers otherwise.
    static void Install(std::shared_ptr<HostActivity> host);
    static void Uninstall();
    static bool IsInstalled();

    // Binds the host class by name: the installed host when its class name matches.
    // Throws HostCallError when no such class is installed.
    static std::shared_ptr<HostActivity> BindClass(std::string_view className);

    // Delivers a message to the scene object named objectName, on the main thread: every
    // HostMessageReceiver component of that object is offered it. False (logged as a warning)
    // when no object of that name exists or no receiver on it handles the message.
    static bool SendMessage(std::string_view objectName, std::string_view message);
};

}  // namespace Vantor
