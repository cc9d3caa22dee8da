// Desktop: services of the desktop session, such as opening a web address in the user's
// browser. The platform installs a backend (SDL in the windowed game); without one nothing
// opens and OpenUrl returns false. Callers check the address; backends refuse only an empty one.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;
    // True when the address was handed to the system.
    virtual bool OpenUrl(std::string_view url) = 0;
};

class Desktop {
public:
    static bool OpenUrl(std::string_view url);
    // nullptr removes the backend.
    static void SetBackend(std::unique_ptr<DesktopBackend> backend);
    static bool HasBackend();
};

}  // namespace engine
