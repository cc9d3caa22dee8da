/*
 * Fills the queue: the shorthands build an event, stamp its frame and append it through Push. Tap
 * and Swipe append a whole gesture at once with rising frames. As Drain stops at the first event
 * not yet due, anything pushed after a gesture waits until the gesture's last frame.
 */
#include "engine/input/InputQueue.h"

#include <algorithm>

namespace engine {

InputQueue& InputQueue::Main() {
    static InputQueue queue;
    return queue;
}

void InputQueue::Push(const InputEvent& event) {
    events_.push_back(event);
}

void InputQueue::Clear() {
    events_.clear();  // keeps its storage
    head_ = 0;
}

namespace {
InputEvent At(InputEvent e, std::uint64_t frame) {
    e.frame = frame;
    return e;
}
}  // namespace

void InputQueue::PointerDown(const Vec2& position, int pointerId, std::uint64_t frame) {
    Push(At(InputEvent::Pointer(InputEventType::PointerDown, position, pointerId), frame));
}

void InputQueue::PointerMove(const Vec2& position, int pointerId, std::uint64_t frame) {
    Push(At(InputEvent::Pointer(InputEventType::PointerMove, position, pointerId), frame));
}

void InputQueue::PointerUp(const Vec2& position, int pointerId, std::uint64_t frame) {
    Push(At(InputEvent::Pointer(InputEventType::PointerUp, position, pointerId), frame));
}

void InputQueue::KeyDown(Key key, std::uint64_t frame) {
    Push(At(InputEvent::KeyEvent(InputEventType::KeyDown, key), frame));
}

void InputQueue::KeyUp(Key key, std::uint64_t frame) {
    Push(At(InputEvent::KeyEvent(InputEventType::KeyUp, key), frame));
}

// Each round consumes what the event really holds, which ends at a NUL: "ab", NUL, "cd" becomes
// two events, "ab" and "cd".
void InputQueue::PushText(std::string_view utf8, std::uint64_t frame) {
    while (!utf8.empty()) {
        const InputEvent e = InputEvent::TextEvent(utf8);
        const size_t used = e.Text().size();
        // Without this skip nothing would be consumed and the loop would not end.
        if (used == 0) {  // a stray continuation byte or a NUL: skip it
            utf8.remove_prefix(1);
            continue;
        }
        Push(At(e, frame));
        utf8.remove_prefix(used);
    }
}

void InputQueue::Tap(const Vec2& position, std::uint64_t frame, int pointerId) {
    PointerDown(position, pointerId, frame);
    PointerUp(position, pointerId, frame + 1);
}

void InputQueue::Swipe(const Vec2& from, const Vec2& to, int frames, std::uint64_t startFrame,
                       int pointerId) {
    // Zero or negative counts become one move, which also keeps the division below valid.
    frames = std::max(frames, 1);
    PointerDown(from, pointerId, startFrame);
    for (int i = 1; i <= frames; ++i) {
        // Since i starts at 1, the last t is exactly 1. With 4 frames from frame 10, x from 0 to
        // 100 moves to 25, 50, 75 and 100 in frames 11 to 14, and the release is also in frame 14.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        PointerMove(from + (to - from) * t, pointerId, startFrame + static_cast<std::uint64_t>(i));
    }
    PointerUp(to, pointerId, startFrame + static_cast<std::uint64_t>(frames));
}

}  // namespace engine
