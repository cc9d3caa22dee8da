/*
 * Keeps the screen state in static members and notifies readers through version_, a counter they
 * can compare with the value they last saw. Size, density and refresh rate leave it alone when the
 * new value equals the stored one, whereas setting or clearing the safe area raises it regardless.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
std::function<void(bool)>& FullScreenHandler() {
    static std::function<void(bool)> handler;
    return handler;
}
}  // namespace

Screen::Rect Screen::SafeArea() {
    if (hasSafeArea_) return safeArea_;
    return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void Screen::SetResolution(int width, int height) {
    // Clamping comes before the comparison, so a repeated 0 x 0 is stored as 1 x 1 once and the
    // second call changes nothing.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++version_;
}

void Screen::SetDpi(float dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    ++version_;
}

void Screen::SetRefreshRate(int hertz) {
    if (hertz <= 0 || hertz == refreshRate_) return;
    refreshRate_ = hertz;
    ++version_;
}

void Screen::SetSafeArea(const Rect& area) {
    hasSafeArea_ = true;
    safeArea_ = area;
    ++version_;
}

void Screen::ClearSafeArea() {
    hasSafeArea_ = false;
    ++version_;
}

void Screen::SetFullScreen(bool fullScreen) {
    if (fullScreen_ != fullScreen) {
        fullScreen_ = fullScreen;
        ++version_;
    }
    // Runs even when the flag already matched, so a repeated request still reaches the handler.
    if (FullScreenHandler()) FullScreenHandler()(fullScreen);
}

void Screen::SetFullScreenHandler(std::function<void(bool)> handler) {
    FullScreenHandler() = std::move(handler);
}

void Screen::Reset() {
    width_ = 1080;
    height_ = 1920;
    dpi_ = 96;
    refreshRate_ = 60;
    fullScreen_ = false;
    hasSafeArea_ = false;
    safeArea_ = {};
    FullScreenHandler() = nullptr;
    ++version_;
}

}  // namespace engine
