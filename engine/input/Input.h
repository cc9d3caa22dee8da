// Input: the input state of the current frame and the listeners that hear each event. At
// every frame start it drains the input queue: pointer presses, drags and releases (screen
// pixels, origin bottom-left; pointer 0 is the mouse's left button or the first finger),
// keys (Escape is the back key), typed text, window focus and app pause, which it forwards
// to every active component (OnApplicationFocus / OnApplicationPause), and quit requests.
//
// Index: installing - per-frame state - touches - app state - listeners.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/FrameLoop.h"
#include "engine/input/InputListener.h"
#include "engine/input/InputQueue.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};  // moved this frame
    Vec2 pressPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Drains InputQueue::Main() in the loop's frame-start hooks (early: `order`).
    static FrameLoop::HookId Install(FrameLoop& loop, int order = -100);
    // One frame start's work on a queue (what the hook runs). Called again in the same frame
    // it only drains what has come since, so per-frame state is kept.
    static void ProcessEvents(InputQueue& queue, std::uint64_t frame);
    // Forgets all state and listeners (tests, a new run).
    static void Reset();

    // Per-frame state, true in the frame the event was drained.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The last position pointer 0 reported.
    static Vec2 MousePosition() { return mousePosition_; }
    // Mouse-wheel notches this frame (positive away from the user).
    static float MouseScrollDelta() { return scrollDelta_; }
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKeyDown() { return anyKeyDown_; }
    // Text typed this frame (UTF-8).
    static std::string_view InputString();

    // Pressed pointers and those released this frame.
    static int TouchCount();
    static Touch GetTouch(int index);

    // App state as the window last reported it.
    static bool Focused() { return focused_; }
    static bool Paused() { return paused_; }
    static bool QuitRequested() { return quitRequested_; }
    static void RequestQuit() { quitRequested_ = true; }
    // A text field asks for text input (the window layer turns the platform's on or off).
    static void SetTextInputActive(bool active) { textInputActive_ = active; }
    static bool TextInputActive() { return textInputActive_; }

    // Listeners hear events in ascending order, ties in order of adding. A listener that
    // claims a press (ClaimsPress) is the last to hear it, and hears its drags and release
    // alone. Adding or removing
    // during a callback is safe: changes apply from the next event.
    static void AddListener(InputListener* listener, int order = 0);
    static void RemoveListener(InputListener* listener);

private:
    static void Handle(const InputEvent& e);
    template <typename Fn>
    static void Notify(Fn&& fn);
    // A claimed press's drags and release go to its claimer alone.
    template <typename Fn>
    static void NotifyPointer(int pointerId, Fn&& fn);

    static inline Vec2 mousePosition_{0, 0};
    static inline bool anyKeyDown_ = false;
    static inline float scrollDelta_ = 0;
    static inline bool focused_ = true;
    static inline bool paused_ = false;
    static inline bool quitRequested_ = false;
    static inline bool textInputActive_ = false;
};

}  // namespace engine
