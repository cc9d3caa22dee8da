// InputListener: what the UI's pointer dispatch (and anything else that wants events rather
// than per-frame state) implements to hear input in order as each frame starts.
#pragma once

#include <string_view>

#include "engine/core/MathUtil.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0, 0};       // pixels, origin bottom-left
    Vec2 pressPosition{0, 0};  // where this press began
    Vec2 delta{0, 0};          // since the previous event of this pointer
};

class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    // Asked right after OnPointerDown: true takes the press from the listeners after this one
    // (an overlay window under the pointer keeps the press from the UI and the park).
    virtual bool ClaimsPress(const PointerEvent&) { return false; }
    // Every move while pressed.
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Moves with nothing pressed (a mouse hovering).
    virtual void OnPointerMove(const PointerEvent&) {}
    virtual void OnKeyDown(Key, bool /*repeat*/) {}
    virtual void OnKeyUp(Key) {}
    virtual void OnTextInput(std::string_view /*utf8*/) {}
    // An input method's text still being composed; empty when the composition ended.
    virtual void OnTextComposition(std::string_view /*utf8*/) {}
};

}  // namespace engine
