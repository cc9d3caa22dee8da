// Window: the game window as the app sees it (no SDL here): events pumped once per frame,
// close requests, full screen, logical and pixel sizes (high-DPI).
#pragma once

#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Unpark";
    int width = 720;  // logical size; portrait 9:16 by default
    int height = 1280;
    bool fitToDisplay = true;  // scale the default size down to fit the monitor
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;  // off-screen runs (tests, screenshots)
    int msaaSamples = 4;
    // On a CPU rasteriser (Mesa llvmpipe, as under Xvfb): one sample, a smaller shadow map and
    // the 3D scene at softwareRenderScale of the pixels per axis (the UI stays sharp).
    bool lighterOnSoftwareGl = true;
    float softwareRenderScale = 0.5f;
};

class Window {
public:
    virtual ~Window() = default;
    // Handles pending events (F11 toggles full screen, closing sets CloseRequested) and hands
    // each to the event handler; returns false once the window should close.
    virtual bool PumpEvents() = 0;
    virtual bool CloseRequested() const = 0;
    virtual void RequestClose() = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual bool Fullscreen() const = 0;
    void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }
    virtual int Width() const = 0;  // logical
    virtual int Height() const = 0;
    virtual int PixelWidth() const = 0;  // drawable
    virtual int PixelHeight() const = 0;
};

}  // namespace engine
