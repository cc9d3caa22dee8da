/*
 * Turns queued input events into state that can be polled for one frame and into callbacks for
 * ordered listeners. ProcessEvents first clears what lasted a single frame, then drains the queue
 * through Handle, which updates the state before it notifies anyone. A press can be claimed by one
 * listener, and its drags and release then go to that listener alone. Listeners may be added or
 * removed from inside a callback, because changes to the list wait until the outermost
 * notification ends.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// One finger or the mouse (id 0). An entry outlives its release until the next frame starts, so
// polling code can still see the Ended phase.
struct Pointer {
    int id = 0;
    bool pressed = false;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 frameDelta{0, 0};
    TouchPhase phase = TouchPhase::Began;
    InputListener* claimer = nullptr;  // took this press: hears its drags and release alone
};

// A null listener marks a slot removed during a notification; Notify skips it and erases it
// afterwards.
struct ListenerSlot {
    int order;
    InputListener* listener;
};

struct State {
    std::vector<Pointer> pointers;  // pressed, or released this frame
    std::bitset<static_cast<size_t>(Key::Count)> held, down, up;
    bool mouseDown = false, mouseUp = false;
    std::string text;
    std::vector<ListenerSlot> listeners;
    // Listeners added during a notification wait here and hear from the next one on.
    std::vector<ListenerSlot> adding;
    // Depth of nested Notify calls; the listener list keeps its size while this is above 0.
    int notifying = 0;
    // The start value matches no real frame number, so the first ProcessEvents takes the new-frame
    // path.
    std::uint64_t frame = ~0ull;  // the frame whose state this is
};

State& S() {
    static State state = [] {
        State fresh;
        // Room for a hand of fingers, so the first press in play does not grow the list.
        fresh.pointers.reserve(10);
        return fresh;
    }();
    return state;
}

Pointer* Find(int id) {
    for (auto& p : S().pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

size_t KeyIndex(Key k) {
    return static_cast<size_t>(k);
}

void InsertListener(const ListenerSlot& slot) {
    auto& list = S().listeners;
    // upper_bound puts a slot after those of equal order: with orders -200, 0, 5 a new 0 lands
    // between 0 and 5, so equals are called in the order they were added.
    auto at = std::upper_bound(list.begin(), list.end(), slot.order,
                               [](int order, const ListenerSlot& s) { return order < s.order; });
    list.insert(at, slot);
}

void BroadcastFocus(bool focused) {
    if (!Scene::HasCurrent()) return;
    Scene::Current().Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void BroadcastPause(bool paused) {
    if (!Scene::HasCurrent()) return;
    Scene::Current().Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

}  // namespace

// ---- installing ------------------------------------------------------------------------

FrameLoop::HookId Input::Install(FrameLoop& loop, int order) {
    return loop.AddHook(
        FramePhase::FrameStart, [] { ProcessEvents(InputQueue::Main(), Time::FrameCount()); },
        order);
}

// Drops the listeners and the main queue's waiting events as well as the state, so listeners must
// be added again afterwards.
void Input::Reset() {
    auto& s = S();
    s.pointers.clear();
    s.held.reset();
    s.down.reset();
    s.up.reset();
    s.mouseDown = s.mouseUp = false;
    s.text.clear();
    s.listeners.clear();
    s.adding.clear();
    s.frame = ~0ull;
    mousePosition_ = {0, 0};
    anyKeyDown_ = false;
    scrollDelta_ = 0;
    focused_ = true;
    paused_ = false;
    quitRequested_ = false;
    textInputActive_ = false;
    InputQueue::Main().Clear();
}

void Input::ProcessEvents(InputQueue& queue, std::uint64_t frame) {
    auto& s = S();
    // A second call in the same frame (a second hook) only drains what came since.
    if (frame == s.frame) {
        queue.Drain(frame, [](const InputEvent& e) { Handle(e); });
        return;
    }
    s.frame = frame;
    // A new frame: released pointers go, the rest stand still until they move.
    std::erase_if(s.pointers, [](const Pointer& p) { return !p.pressed; });
    for (auto& p : s.pointers) {
        p.phase = TouchPhase::Stationary;
        p.frameDelta = {0, 0};
    }
    // Only the edges are cleared; held carries over from frame to frame until a KeyUp.
    s.down.reset();
    s.up.reset();
    s.mouseDown = s.mouseUp = false;
    anyKeyDown_ = false;
    scrollDelta_ = 0;
    s.text.clear();
    queue.Drain(frame, [](const InputEvent& e) { Handle(e); });
}

template <typename Fn>
void Input::NotifyPointer(int pointerId, Fn&& fn) {
    // If the claimer was removed during the press, RemoveListener has cleared it here, and the
    // rest of the gesture goes to all listeners.
    const Pointer* p = Find(pointerId);
    InputListener* claimer = p ? p->claimer : nullptr;
    if (!claimer) {
        Notify(fn);
        return;
    }
    fn(*claimer);
}

template <typename Fn>
void Input::Notify(Fn&& fn) {
    auto& s = S();
    ++s.notifying;
    // Walking by index is sound because callbacks that add or remove listeners leave the length
    // alone: removal nulls a slot and adding goes to the waiting list.
    for (size_t i = 0; i < s.listeners.size(); ++i) {
        if (InputListener* l = s.listeners[i].listener) fn(*l);
    }
    // Only the outermost call tidies the list; doing it in a nested one would shift slots under
    // the outer loop.
    if (--s.notifying == 0) {
        std::erase_if(s.listeners,
                      [](const ListenerSlot& slot) { return slot.listener == nullptr; });
        for (const auto& slot : s.adding) InsertListener(slot);
        s.adding.clear();
    }
}

void Input::Handle(const InputEvent& e) {
    auto& s = S();
    switch (e.type) {
        case InputEventType::PointerDown: {
            Pointer* p = Find(e.pointerId);
            if (p && p->pressed) return;  // already down: a duplicate report
            // A pointer released and pressed again within one frame reuses its entry, so it is
            // counted once and shows Began instead of Ended.
            if (!p) {
                s.pointers.push_back({e.pointerId});
                p = &s.pointers.back();
            }
            p->pressed = true;
            p->position = p->pressPosition = e.position;
            p->phase = TouchPhase::Began;
            if (e.pointerId == 0) {
                s.mouseDown = true;
                mousePosition_ = e.position;
            }
            // A reused entry may still carry the claimer of its previous press.
            p->claimer = nullptr;
            const PointerEvent pe{e.pointerId, e.position, e.position, {0, 0}};
            // The first listener that claims the press (an overlay under the pointer) is the
            // last to hear it.
            InputListener* claimer = nullptr;
            Notify([&](InputListener& l) {
                if (claimer) return;
                l.OnPointerDown(pe);
                if (l.ClaimsPress(pe)) claimer = &l;
            });
            // Looked up again since the callbacks may have changed the pointer list and left p
            // dangling.
            if (Pointer* pressed = Find(e.pointerId)) pressed->claimer = claimer;
            return;
        }
        case InputEventType::PointerMove: {
            Pointer* p = Find(e.pointerId);
            if (!p || !p->pressed) {
                if (e.pointerId != 0) return;  // a finger that is not down cannot move
                // The delta has to be taken before mousePosition_ is overwritten. With no press
                // under way, the press position is given as the current one.
                const PointerEvent pe{0, e.position, e.position, e.position - mousePosition_};
                mousePosition_ = e.position;
                Notify([&](InputListener& l) { l.OnPointerMove(pe); });
                return;
            }
            const Vec2 delta = e.position - p->position;
            p->position = e.position;
            // Listeners get the step of each event while polling gets the sum: x going 10, 14, 20
            // in one frame sends deltas 4 and 6 and leaves frameDelta at 10.
            p->frameDelta += delta;
            // A press that moves in its first frame stays Began, so polling code does not miss its
            // start.
            if (p->phase != TouchPhase::Began) p->phase = TouchPhase::Moved;
            if (e.pointerId == 0) mousePosition_ = e.position;
            const PointerEvent pe{e.pointerId, e.position, p->pressPosition, delta};
            NotifyPointer(e.pointerId, [&](InputListener& l) { l.OnPointerDrag(pe); });
            return;
        }
        case InputEventType::PointerUp: {
            Pointer* p = Find(e.pointerId);
            if (!p || !p->pressed) return;  // a release without a press (pressed outside)
            // Built before the position is updated, so the delta covers the last step from the
            // previous report to the release.
            const PointerEvent pe{e.pointerId, e.position, p->pressPosition,
                                  e.position - p->position};
            p->frameDelta += pe.delta;
            p->position = e.position;
            // The entry stays in the list, which lets NotifyPointer below still find the claimer.
            p->pressed = false;
            p->phase = TouchPhase::Ended;
            if (e.pointerId == 0) {
                // A press and release drained in the same frame leave both mouseDown and mouseUp
                // true.
                s.mouseUp = true;
                mousePosition_ = e.position;
            }
            NotifyPointer(e.pointerId, [&](InputListener& l) { l.OnPointerUp(pe); });
            return;
        }
        case InputEventType::KeyDown: {
            if (e.key == Key::None || e.key == Key::Count) return;
            const size_t k = KeyIndex(e.key);
            // An event with the flag set, or for a key already held, is no new press: GetKeyDown
            // stays false, though listeners still hear it.
            if (!e.flag && !s.held[k]) {
                s.down[k] = true;
                anyKeyDown_ = true;
            }
            s.held[k] = true;
            Notify([&](InputListener& l) { l.OnKeyDown(e.key, e.flag); });
            return;
        }
        case InputEventType::KeyUp: {
            if (e.key == Key::None || e.key == Key::Count) return;
            const size_t k = KeyIndex(e.key);
            // A release for a key not known to be held is dropped, so each up edge follows a down.
            if (!s.held[k]) return;
            s.held[k] = false;
            s.up[k] = true;
            Notify([&](InputListener& l) { l.OnKeyUp(e.key); });
            return;
        }
        case InputEventType::Text: {
            const std::string_view text = e.Text();
            if (text.empty()) return;
            s.text += text;
            Notify([&](InputListener& l) { l.OnTextInput(text); });
            return;
        }
        case InputEventType::Composition: {
            const std::string_view text = e.Text();
            // Unlike Text, an empty composition is passed on too, and nothing is stored for
            // polling.
            Notify([&](InputListener& l) { l.OnTextComposition(text); });
            return;
        }
        case InputEventType::Focus:
            // Components hear only changes; a repeated report of the same state ends here. Pause
            // works the same way.
            if (focused_ == e.flag) return;
            focused_ = e.flag;
            BroadcastFocus(e.flag);
            return;
        case InputEventType::Pause:
            if (paused_ == e.flag) return;
            paused_ = e.flag;
            BroadcastPause(e.flag);
            return;
        case InputEventType::Quit:
            // Stays set across frames until Reset.
            quitRequested_ = true;
            return;
        case InputEventType::Scroll:
            // Several scroll events in one frame add up; only the vertical part is used.
            scrollDelta_ += e.position.y;
            return;
    }
}

// ---- per-frame state ---------------------------------------------------------------------

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().mouseDown;
}

bool Input::GetMouseButton(int button) {
    if (button != 0) return false;
    const Pointer* p = Find(0);
    return p && p->pressed;
}

bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().mouseUp;
}

bool Input::GetKeyDown(Key key) {
    // The range check comes first because indexing a bitset at or past its size is undefined.
    return key != Key::None && key < Key::Count && S().down[KeyIndex(key)];
}
bool Input::GetKey(Key key) {
    return key != Key::None && key < Key::Count && S().held[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
    return key != Key::None && key < Key::Count && S().up[KeyIndex(key)];
}

// The view points into the shared state, so copy the text to keep it past this frame.
std::string_view Input::InputString() {
    return S().text;
}

// ---- touches -----------------------------------------------------------------------------

int Input::TouchCount() {
    // Includes pointers released this frame, so a count above 0 does not mean something is still
    // pressed.
    return static_cast<int>(S().pointers.size());
}

Touch Input::GetTouch(int index) {
    const auto& pointers = S().pointers;
    // An index out of range yields a default Touch.
    if (index < 0 || index >= static_cast<int>(pointers.size())) return {};
    const Pointer& p = pointers[index];
    return {p.id, p.position, p.frameDelta, p.pressPosition, p.phase};
}

// ---- listeners ---------------------------------------------------------------------------

void Input::AddListener(InputListener* listener, int order) {
    if (!listener) return;
    // Adding a listener again moves it to the new order rather than calling it twice. It also
    // gives up any press it had claimed.
    RemoveListener(listener);
    if (S().notifying > 0) {
        S().adding.push_back({order, listener});
    } else {
        InsertListener({order, listener});
    }
}

void Input::RemoveListener(InputListener* listener) {
    auto& s = S();
    for (auto& p : s.pointers) {
        // Clears the claim so that later drags and the release do not reach a listener that may be
        // gone.
        if (p.claimer == listener) p.claimer = nullptr;
    }
    std::erase_if(s.adding,
                  [listener](const ListenerSlot& slot) { return slot.listener == listener; });
    for (auto& slot : s.listeners) {
        // Nulled rather than erased, since a Notify further up the stack may be walking the list.
        if (slot.listener == listener) slot.listener = nullptr;
    }
    if (s.notifying == 0) {
        std::erase_if(s.listeners,
                      [](const ListenerSlot& slot) { return slot.listener == nullptr; });
    }
}

}  // namespace engine
