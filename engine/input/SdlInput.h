// SdlInput: turns SDL2 window events into input queue events: left mouse button and mouse
// motion as pointer 0, fingers as pointers (the first finger is pointer 0), keys (Escape
// and the Android back key are Escape), typed text, focus, minimise/restore and app
// background/foreground as pause, quit. Window coordinates (top-left origin) become screen
// pixels with the origin bottom-left, scaled to the drawable size; resizes update Screen.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <vector>

#include "engine/input/InputQueue.h"

namespace engine {

class SdlInput {
public:
    explicit SdlInput(InputQueue& queue = InputQueue::Main()) : queue_(queue) {}

    // Window size in SDL's units and the drawable size in pixels.
    void SetWindowSize(int width, int height, int pixelWidth, int pixelHeight);
    // Translates one event; false for events that are not input or window state.
    bool Translate(const SDL_Event& event);
    // Starts or stops SDL's text input to match Input::TextInputActive(); once a frame.
    void SyncTextInput();

private:
    Vec2 FromWindow(float x, float y) const;
    int FingerPointer(std::int64_t fingerId, bool create);

    InputQueue& queue_;
    int width_ = 1, height_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
    std::vector<std::int64_t> fingers_;  // index = pointer id; finger id + 1, 0 = free
};

}  // namespace engine
