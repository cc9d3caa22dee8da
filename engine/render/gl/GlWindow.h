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
    SDL_Window* Handle() const { return window_; }

private:
    GlWindow() = default;
    void ApplyFullscreen(bool on);
    void PublishScreen();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    EventHandler handler_;
};

}  // namespace engine
