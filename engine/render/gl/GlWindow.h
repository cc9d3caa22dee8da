// GlWindow: the SDL2 window with its OpenGL 3.3 core context: high-DPI aware, resizable,
// portrait 720x1280 scaled to fit the monitor, F11 full screen, vsync; SDL events go to an
// event handler (the input module's SDL translation) once per frame. Keeps engine::Screen
// (size in pixels, density, refresh rate, full screen) up to date.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/Window.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct FitSize {
    int width = 0, height = 0;
};
// The window size for a screen: the default size turned to the screen's orientation (portrait
// or landscape) and scaled down, keeping its shape, to fit the screen less a title bar.
FitSize FitToScreen(int width, int height, int screenWidth, int screenHeight, int titleBar);

class GlWindow : public Window {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    // nullptr (logged) when SDL or the GL context cannot start (no display).
    static std::unique_ptr<GlWindow> Create(const WindowOptions& options);
    ~GlWindow() override;

    void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    bool PumpEvents() override;
    bool CloseRequested() const override { return closeRequested_; }
    void RequestClose() override { closeRequested_ = true; }
    void SetFullscreen(bool on) override;
    bool Fullscreen() const override { return fullscreen_; }
    int Width() const override;
    int Height() const override;
    int PixelWidth() const override;
    int PixelHeight() const override;
    void Swap();
    // Whether the driver took the swap interval (vsync paces the frames).
    bool Vsync() const { return vsync_; }
    // Whether the back buffer encodes sRGB when GL_FRAMEBUFFER_SRGB is on.
    bool SrgbCapable() const { return srgbCapable_; }
    // Keyboard focus, and whether any of the window shows (not minimised or hidden).
    bool Focused() const { return focused_; }
    bool Visible() const { return visible_; }
    static constexpr int kTitleBarRoom = 60;
    // Sets the windowed size (logical units); ignored while full screen.
    void Resize(int width, int height);
    // The size of the display the window is on (zero when unknown).
    FitSize DisplaySize() const;
    SDL_Window* Handle() const { return window_; }

private:
    GlWindow() = default;
    void ApplyFullscreen(bool on);
    void PublishScreen();
    void SetIcon();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    bool vsync_ = false;
    bool srgbCapable_ = false;
    bool focused_ = true;
    bool visible_ = true;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where the window was before full screen
    EventHandler handler_;
};

}  // namespace engine
