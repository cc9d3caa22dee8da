// ExternalBrowser: opens a web address in the desktop's browser. Only http and https
// addresses are opened; the address goes to xdg-open as one plain argument (no shell).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class ExternalBrowser {
public:
    // Starts a program from argv (argv[0] looked up in PATH); false when it cannot start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // True for "http://" or "https://" (any case) followed by a host, with no spaces or
    // control characters anywhere.
    static bool IsWebAddress(std::string_view url);

    // Opens url with xdg-open; a refused address or a failed start is logged as an error
    // (naming `what`, e.g. "ProtocolURL") and gives false.
    static bool Open(std::string_view url, std::string_view what);

    // Replaces the process launcher (tests record instead of starting a browser); an empty
    // function restores the default, which spawns the program and does not wait for it.
    static void SetLauncher(Launcher launcher);
};

}  // namespace Vantor
