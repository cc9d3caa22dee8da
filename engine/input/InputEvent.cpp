/*
 * Builds events by value: each factory starts from a default event and fills only what its type
 * uses. `frame` therefore stays 0 until a caller stamps it. Text is copied into the event's fixed
 * array, so an event does not depend on the string it came from.
 */
#include "engine/input/InputEvent.h"

#include <cstring>

namespace engine {

std::string_view InputEvent::Text() const {
    return std::string_view(text.data(), std::strlen(text.data()));
}

InputEvent InputEvent::Pointer(InputEventType type, const Vec2& position, int pointerId) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.pointerId = pointerId;
    return e;
}

InputEvent InputEvent::KeyEvent(InputEventType type, Key key, bool repeat) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.flag = repeat;
    return e;
}

// Goes through TextEvent for the same cut, then only changes the type.
InputEvent InputEvent::CompositionEvent(std::string_view utf8) {
    InputEvent e = TextEvent(utf8);
    e.type = InputEventType::Composition;
    return e;
}

InputEvent InputEvent::TextEvent(std::string_view utf8) {
    InputEvent e;
    e.type = InputEventType::Text;
    // One byte is kept for the NUL, so at most 31 are copied. Twelve 3-byte characters (36 bytes)
    // give n = 31, the middle of the eleventh; backing up to 30 keeps ten whole ones.
    size_t n = std::min(utf8.size(), static_cast<size_t>(kTextBytes - 1));
    // Do not split a multi-byte character: back up over continuation bytes.
    if (n < utf8.size()) {
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(e.text.data(), utf8.data(), n);
    e.text[n] = '\0';
    return e;
}

InputEvent InputEvent::FocusEvent(bool focused) {
    InputEvent e;
    e.type = InputEventType::Focus;
    e.flag = focused;
    return e;
}

InputEvent InputEvent::PauseEvent(bool paused) {
    InputEvent e;
    e.type = InputEventType::Pause;
    e.flag = paused;
    return e;
}

InputEvent InputEvent::QuitEvent() {
    InputEvent e;
    e.type = InputEventType::Quit;
    return e;
}

InputEvent InputEvent::ScrollEvent(float notches) {
    InputEvent e;
    e.type = InputEventType::Scroll;
    e.position = {0, notches};
    return e;
}

}  // namespace engine
