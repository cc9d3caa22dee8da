// Haptics: rumble of the device in the player's hand. The platform installs a backend (the
// desktop build: a game controller's rumble); without one, Rumble does nothing.
#pragma once

#include <memory>

namespace engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Rumble(int milliseconds) = 0;
};

class Haptics {
public:
    // Lengths of 0 or less do nothing.
    static void Rumble(int milliseconds);
    // nullptr removes the backend.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static bool HasBackend();
};

}  // namespace engine
