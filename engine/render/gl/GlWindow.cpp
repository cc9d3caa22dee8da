#include "engine/render/gl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/procedural/Logo.h"

namespace engine {

std::unique_ptr<GlWindow> GlWindow::Create(const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Window: SDL video did not start: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into its own buffers
    int w = o.width, h = o.height;
    if (o.fitToDisplay) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            const FitSize fit = FitToScreen(w, h, usable.w, usable.h, kTitleBarRoom);
            w = fit.width;
            h = fit.height;
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<GlWindow> win(new GlWindow());
    // An sRGB-capable back buffer lets a software rasteriser draw the UI straight into it
    // (sRGB writes stay off for everything else, so nothing else changes); asked for, not needed.
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
    win->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    w, h, flags);
    if (!win->window_) {
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
        win->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!win->window_) {
        Log::Error("Window: could not open a window: {}", SDL_GetError());
        return nullptr;
    }
    win->context_ = SDL_GL_CreateContext(win->window_);
    if (!win->context_) {
        Log::Error("Window: no OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    int srgb = 0;
    win->srgbCapable_ =
        SDL_GL_GetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, &srgb) == 0 && srgb == 1;
    if (epoxy_gl_version() < 33) {
        Log::Error("Window: OpenGL {} found, 3.3 needed", epoxy_gl_version());
        return nullptr;
    }
    // Vsync where the driver offers it (adaptive first); the app's frame limiter covers the rest.
    if (o.vsync) {
        win->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    win->SetIcon();
    GlWindow* raw = win.get();
    Screen::SetFullScreenHandler([raw](bool on) { raw->ApplyFullscreen(on); });
    if (o.fullscreen) win->SetFullscreen(true);
    win->PublishScreen();
    Log::Info("Window: {}x{} ({}x{} pixels), {}", w, h, win->PixelWidth(), win->PixelHeight(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return win;
}

void GlWindow::PublishScreen() {
    Screen::SetResolution(PixelWidth(), PixelHeight());
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0) {
        // Drawable pixels per window unit scale the density on high-DPI displays.
        Screen::SetDpi(ddpi * static_cast<float>(PixelWidth()) / std::max(1, Width()));
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0) {
        Screen::SetRefreshRate(mode.refresh_rate);
    }
}

GlWindow::~GlWindow() {
    Screen::SetFullScreenHandler(nullptr);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closeRequested_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
            closeRequested_ = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
            ToggleFullscreen();
        // The drawable is re-read after every change of size, full screen or display.
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          e.window.event == SDL_WINDOWEVENT_RESIZED ||
                                          e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                                          e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                          e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
            PublishScreen();
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                visible_ = false;
            if (e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                visible_ = true;
        }
        if (handler_) handler_(e);
    }
    return !closeRequested_;
}

// Goes through Screen so the game's own full-screen switch and F11 stay in step.
void GlWindow::SetFullscreen(bool on) {
    Screen::SetFullScreen(on);
}

// Full screen is a borderless window over the whole display: a bare X server (no window
// manager) ignores SDL's desktop full-screen request and leaves the old window showing part
// of a frame drawn for the display; moving and sizing the window ourselves works with and
// without a window manager, and leaving restores the windowed size and place exactly.
void GlWindow::ApplyFullscreen(bool on) {
    if (on != fullscreen_) {
        if (on) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0) {
                Log::Warning("Window: no display bounds for full screen: {}", SDL_GetError());
                PublishScreen();
                return;
            }
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
            SDL_RaiseWindow(window_);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        fullscreen_ = on;
    }
    PublishScreen();
}

void GlWindow::Resize(int width, int height) {
    if (fullscreen_) return;
    SDL_SetWindowSize(window_, width, height);
    PublishScreen();
}

FitSize GlWindow::DisplaySize() const {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0) return {};
    return {bounds.w, bounds.h};
}

void GlWindow::SetIcon() {
    // The largest of the icon sizes: the window manager scales it for its title bar and
    // task switcher.
    const int size = Logo::kIconSizes[std::size(Logo::kIconSizes) - 1];
    std::vector<std::uint8_t> pixels = Logo::Render(size);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        Log::Warning("Window: no icon surface: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

FitSize FitToScreen(int width, int height, int screenWidth, int screenHeight, int titleBar) {
    // Portrait or landscape as the screen is.
    if ((screenWidth > screenHeight) != (width > height)) std::swap(width, height);
    const float room = static_cast<float>(std::max(1, screenHeight - titleBar));
    const float k =
        std::min(1.0f, std::min(room / static_cast<float>(height),
                                static_cast<float>(screenWidth) / static_cast<float>(width)));
    if (k <= 0.2f) return {width, height};
    return {static_cast<int>(static_cast<float>(width) * k),
            static_cast<int>(static_cast<float>(height) * k)};
}

int GlWindow::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int GlWindow::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}
int GlWindow::PixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int GlWindow::PixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
