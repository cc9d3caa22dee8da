#include "engine/render/gl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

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
            // Keep 9:16 and leave room for the title bar.
            const float k = std::min(1.0f, std::min((usable.h - 60) / static_cast<float>(h),
                                                    usable.w / static_cast<float>(w)));
            if (k > 0.2f) {
                w = static_cast<int>(w * k);
                h = static_cast<int>(h * k);
            }
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<GlWindow> win(new GlWindow());
    win->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    w, h, flags);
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
    if (epoxy_gl_version() < 33) {
        Log::Error("Window: OpenGL {} found, 3.3 needed", epoxy_gl_version());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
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
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            PublishScreen();
        if (handler_) handler_(e);
    }
    return !closeRequested_;
}

// Goes through Screen so the game's own full-screen switch and F11 stay in step.
void GlWindow::SetFullscreen(bool on) {
    Screen::SetFullScreen(on);
}

void GlWindow::ApplyFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    PublishScreen();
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
