// InputQueue: the events waiting for the next frame start, in the order they happened. The
// platform layer pushes what the window reports; tests and the autoplay bot push scripted
// events, optionally for a later frame (a swipe over several frames).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputQueue {
public:
    // The queue Input drains each frame.
    static InputQueue& Main();

    void Push(const InputEvent& event);
    // Shorthands; `frame` 0 means the next frame start.
    void PointerDown(const Vec2& position, int pointerId = 0, std::uint64_t frame = 0);
    void PointerMove(const Vec2& position, int pointerId = 0, std::uint64_t frame = 0);
    void PointerUp(const Vec2& position, int pointerId = 0, std::uint64_t frame = 0);
    void KeyDown(Key key, std::uint64_t frame = 0);
    void KeyUp(Key key, std::uint64_t frame = 0);
    // Any length; split into events at character boundaries.
    void PushText(std::string_view utf8, std::uint64_t frame = 0);
    // A press at `frame` and its release the frame after.
    void Tap(const Vec2& position, std::uint64_t frame, int pointerId = 0);
    // A finger's swipe: down at `from` in `startFrame`, then one move per frame for `frames`
    // frames ending at `to`, released in the frame of the last move.
    void Swipe(const Vec2& from, const Vec2& to, int frames, std::uint64_t startFrame,
               int pointerId = 0);

    bool Empty() const { return head_ == events_.size(); }
    size_t Size() const { return events_.size() - head_; }
    void Clear();

    // Hands every event due by `frame` to fn, in push order. An event not yet due holds
    // back the ones pushed after it, so order is never broken.
    template <typename Fn>
    void Drain(std::uint64_t frame, Fn&& fn) {
        while (head_ < events_.size() && events_[head_].frame <= frame) {
            const InputEvent e = events_[head_++];
            fn(e);  // may push more: they wait for their turn
        }
        if (head_ == events_.size()) Clear();
    }

private:
    std::vector<InputEvent> events_;
    size_t head_ = 0;
};

}  // namespace engine
