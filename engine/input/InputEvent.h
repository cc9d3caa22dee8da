// InputEvent: one input happening as the platform layer or a script reports it: pointer
// down, move or up at a screen position in pixels (origin bottom-left), a key, typed text,
// window focus, app pause (minimised or sent to the background) or a quit request.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/MathUtil.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Text,
    Focus,
    Pause,
    Quit,
    Scroll,  // the mouse wheel: position.y notches, positive away from the user
    Composition  // an input method's text being composed (empty: the composition ended)
};

struct InputEvent {
    static constexpr int kTextBytes = 32;

    InputEventType type = InputEventType::PointerMove;
    int pointerId = 0;  // 0: the mouse or the first finger
    Vec2 position{0, 0};
    Key key = Key::None;
    // Focus: focused; Pause: paused; KeyDown: a repeat from holding the key.
    bool flag = false;
    std::array<char, kTextBytes> text{};  // UTF-8, NUL-terminated
    // Not delivered before this frame (Time::FrameCount()); 0: at the next frame start.
    std::uint64_t frame = 0;

    std::string_view Text() const;

    static InputEvent Pointer(InputEventType type, const Vec2& position, int pointerId = 0);
    static InputEvent KeyEvent(InputEventType type, Key key, bool repeat = false);
    // Up to kTextBytes - 1 bytes, cut at a character boundary; InputQueue::PushText splits
    // longer text.
    static InputEvent TextEvent(std::string_view utf8);
    // The input method's text being composed, cut like TextEvent.
    static InputEvent CompositionEvent(std::string_view utf8);
    static InputEvent FocusEvent(bool focused);
    static InputEvent PauseEvent(bool paused);
    static InputEvent QuitEvent();
    static InputEvent ScrollEvent(float notches);
};

}  // namespace engine
