// Screen: the size of the game's screen in pixels (origin bottom-left), its density, safe
// area, full-screen flag and refresh rate. The window or headless backend writes it; game,
// UI and camera code read it. Tests set a safe area to play a notched phone.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// A rectangle in screen pixels; (x, y) is its bottom-left corner.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

class Screen {
public:
    using Rect = ScreenRect;

    static int Width() { return width_; }
    static int Height() { return height_; }
    static float Dpi() { return dpi_; }
    // The part of the screen not covered by notches or rounded corners; the whole screen
    // unless a safe area has been set.
    static Rect SafeArea();
    static bool FullScreen() { return fullScreen_; }
    static int RefreshRate() { return refreshRate_; }
    // Bumped on every change, so layout code can notice a resize cheaply.
    static std::uint32_t Version() { return version_; }

    // Backend side. Sizes below 1 pixel are raised to 1.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    static void SetRefreshRate(int hertz);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
    // Asks for full screen (the debug console's button); the window applies it through the
    // handler it installed. Without a handler only the flag changes.
    static void SetFullScreen(bool fullScreen);
    static void SetFullScreenHandler(std::function<void(bool)> handler);

    // Back to the headless defaults: 1080 x 1920 portrait, 96 dpi, 60 Hz, no safe area.
    static void Reset();

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 96;
    static inline int refreshRate_ = 60;
    static inline bool fullScreen_ = false;
    static inline bool hasSafeArea_ = false;
    static inline Rect safeArea_{};
    static inline std::uint32_t version_ = 1;
};

}  // namespace engine
