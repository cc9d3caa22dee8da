/*
 * Translates SDL events one at a time into queue events, so nothing reaches listeners until the
 * queue is drained. Mouse and finger positions are scaled with the sizes last given to
 * SetWindowSize, which must be set before pointer events arrive. The finger table is the other
 * state kept between calls: a finger holds its pointer id from its down event to its up event.
 * Text input also flows the other way, with SyncTextInput copying Input's wish to SDL.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Letters, digits and function keys map by their distance from the first of the run, so Key must
// list each run without gaps and in SDL's order: SDLK_c is Key::A + 2. Keys with no mapping give
// Key::None, which Translate drops.
Key FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_BACKQUOTE:
            return Key::BackQuote;
        default:
            return Key::None;
    }
}

}  // namespace

// Sizes are kept at 1 or more because FromWindow and the resize code divide by the window size,
// and a window can report 0.
void SdlInput::SetWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
}

// On an 800x600 window with a 1600x1200 drawable both scales are 2, so (100, 50) becomes x = 200
// and y = 1199 - 100 = 1099.
Vec2 SdlInput::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(width_);
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(height_);
    // Row 0 of the window is the top; pixel row 0 of the screen is the bottom.
    return {x * sx, static_cast<float>(pixelHeight_ - 1) - y * sy};
}

// Returns the pointer id of an SDL finger, or -1 when it is unknown and `create` is false. A new
// finger takes the lowest free slot: if fingers 7 and 9 are pointers 0 and 1 and 7 lifts, the next
// finger becomes pointer 0 while 9 stays pointer 1.
int SdlInput::FingerPointer(std::int64_t fingerId, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        // Ids are stored plus one because 0 marks a free slot and is also a possible SDL finger
        // id.
        if (fingers_[i] == fingerId + 1) return static_cast<int>(i);
    }
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == 0) {
            fingers_[i] = fingerId + 1;
            return static_cast<int>(i);
        }
    }
    fingers_.push_back(fingerId + 1);
    return static_cast<int>(fingers_.size()) - 1;
}

// True also covers events that are recognised but dropped, such as a right click or an unmapped
// key.
bool SdlInput::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as finger events; SDL's copies of them as mouse events are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            const Vec2 p =
                FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                queue_.PointerDown(p, 0);
            } else {
                queue_.PointerUp(p, 0);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // With flipped ("natural") scrolling SDL reports the opposite sign; multiplying by -1
            // keeps positive as away from the user.
            const float notches = static_cast<float>(e.wheel.y) *
                                  (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            // A purely horizontal wheel movement has y = 0 and pushes nothing.
            if (notches != 0) queue_.Push(InputEvent::ScrollEvent(notches));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            queue_.PointerMove(
                FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger-down may take a slot. A motion or release of a finger that holds none
            // gets -1 and is ignored, so no drag or release appears without its press.
            const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            // SDL gives finger positions as fractions of the window, so the window size is not
            // needed. With 1200 pixel rows, y = 0 is row 1199 (the top) and y = 1 is row 0.
            const Vec2 p{e.tfinger.x * static_cast<float>(pixelWidth_ - 1),
                         (1.0f - e.tfinger.y) * static_cast<float>(pixelHeight_ - 1)};
            if (e.type == SDL_FINGERDOWN) {
                queue_.PointerDown(p, id);
            } else if (e.type == SDL_FINGERMOTION) {
                queue_.PointerMove(p, id);
            } else {
                queue_.PointerUp(p, id);
                // The slot is zeroed, not erased: erasing would shift the slots behind it and
                // change the pointer ids of fingers still down.
                fingers_[id] = 0;
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = FromSdl(e.key.keysym.sym);
            if (key == Key::None) return true;
            queue_.Push(InputEvent::KeyEvent(
                e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, key,
                e.key.repeat != 0));
            return true;
        }
        case SDL_TEXTINPUT:
            queue_.PushText(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            // Pinyin and other input methods show what is being composed before it commits.
            queue_.Push(InputEvent::CompositionEvent(e.edit.text));
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    queue_.Push(InputEvent::FocusEvent(true));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    queue_.Push(InputEvent::FocusEvent(false));
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    queue_.Push(InputEvent::PauseEvent(true));
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    queue_.Push(InputEvent::PauseEvent(false));
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Estimates the new drawable size from the old pixel ratio: with 1600 pixels
                    // for 800 units, a width of 1000 gives 2000. Multiplying before dividing keeps
                    // fractional ratios such as 1.5 from being cut to 1. Where SDL can report the
                    // real size, that replaces the estimate.
                    int pw = e.window.data1 * pixelWidth_ / width_,
                        ph = e.window.data2 * pixelHeight_ / height_;
#if SDL_VERSION_ATLEAST(2, 26, 0)
                    if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) {
                        SDL_GetWindowSizeInPixels(window, &pw, &ph);
                    }
#endif
                    // Stored first, so that Screen receives the clamped members and agrees with
                    // the size used for pointer positions.
                    SetWindowSize(e.window.data1, e.window.data2, pw, ph);
                    Screen::SetResolution(pixelWidth_, pixelHeight_);
                    break;
                }
                default:
                    return false;
            }
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            queue_.Push(InputEvent::PauseEvent(true));
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            queue_.Push(InputEvent::PauseEvent(false));
            return true;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            queue_.Push(InputEvent::QuitEvent());
            return true;
        default:
            return false;
    }
}

// SDL is called only when its state differs from the wanted one, so running this every frame does
// not restart text input.
void SdlInput::SyncTextInput() {
    const bool want = Input::TextInputActive();
    if ((SDL_IsTextInputActive() == SDL_TRUE) == want) return;
    if (want) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine
