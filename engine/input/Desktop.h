// Desktop: services of the desktop session, such as opening a web address in the user's
// browser and the mouse pointer's shape. The platform installs a backend (SDL in the windowed game); without one nothing
// opens and OpenUrl returns false. Callers check the address; backends refuse only an empty one.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

// The pointer's shapes: the arrow, and the hand over something that can be pressed or dragged.
enum class CursorShape { Arrow, Hand };

class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;
    // True when the address was handed to the system.
    virtual bool OpenUrl(std::string_view url) = 0;
    virtual void SetCursor(CursorShape) {}
};

class Desktop {
public:
    static bool OpenUrl(std::string_view url);
    // Changes the pointer's shape (the backend hears only of changes).
    static void SetCursor(CursorShape shape);
    static CursorShape Cursor();
    // nullptr removes the backend.
    static void SetBackend(std::unique_ptr<DesktopBackend> backend);
    static bool HasBackend();
};

}  // namespace engine
