// EventSystem: routes pointers and text to the UI. A press goes to the topmost
// raycast-target graphic (canvas order, then later siblings on top; canvas groups that do
// not block raycasts let it through) and from there up the hierarchy to the nearest enabled
// handler: pointer down, drag (past a small threshold), up and click (down and up on the same
// click handler). Presses also change the selection; the selected input field receives text.
// What no graphic takes is simply not handled: the game's touch handler is a full-screen UI
// element at the back and gets what lies over nothing else.
//
// Index: handler lookup - pointers - selection and text - raycasts.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace engine::ui {

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The most recently created event system still alive.
    static EventSystem* Current();

    // Pointer input in screen pixels (origin bottom-left). Ids tell touches apart; the mouse
    // is pointer 0.
    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    // Drops a press without a click (focus lost, touch cancelled): up and end-drag are sent.
    void PointerCancel(int pointerId);
    bool IsPointerDown(int pointerId) const;
    // Whether the last press of this pointer landed on a UI graphic.
    bool IsPointerOverGameObject(int pointerId = 0) const;

    // Movement in pixels before a press turns into a drag.
    float PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float px) { dragThreshold_ = px; }

    GameObject* SelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // Text for the selected object.
    void TextInput(std::string_view utf8);
    void TextComposition(std::string_view utf8);
    void Key(UIKey key);
    // Told when a text-input handler gains (true) or loses (false) the selection, so the
    // platform can start or stop its text input and IME.
    void SetTextInputControl(std::function<void(bool)> control) {
        textInputControl_ = std::move(control);
    }
    // Forgets a selection whose object was destroyed or deactivated (once a frame).
    void DropLostSelection();

    // The object of the topmost raycast-target graphic at this point (nullptr: none).
    GameObject* Raycast(Vec2 position);
    // The object the mouse is over (the nearest one taking enter and exit events), or nullptr.
    GameObject* Hovered() const { return hover_.Get(); }

    // The nearest enabled component on object or above implementing I.
    template <typename I>
    static I* FindHandler(GameObject* object, GameObject** owner = nullptr);
    // The enabled components on exactly this object implementing I, called in order.
    template <typename I, typename Fn>
    static bool Execute(GameObject* object, Fn&& fn);

private:
    struct Pointer {
        int id = -1;
        bool down = false;
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        Ref<GameObject> press;
        Ref<GameObject> click;
        Ref<GameObject> drag;
        Ref<GameObject> raycast;
        bool dragging = false;
        bool eligibleForClick = false;
        bool overUI = false;
    };
    Pointer* Find(int id);
    const Pointer* Find(int id) const;
    Pointer* Take(int id);
    PointerEventData MakeData(const Pointer& p, Vec2 delta) const;
    void Release(Pointer& p, Vec2 position, bool cancelled);

    void UpdateHover(Vec2 position);

    std::array<Pointer, 10> pointers_{};
    Ref<GameObject> hover_;
    CanvasTraversal traversal_;
    Ref<GameObject> selected_;
    std::function<void(bool)> textInputControl_;
    bool textInput_ = false;
    float dragThreshold_ = 10;
    EventSystem* previous_ = nullptr;
};

}  // namespace engine::ui

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

template <typename I>
I* engine::ui::EventSystem::FindHandler(GameObject* object, GameObject** owner) {
    for (GameObject* o = object; o; o = o->Parent()) {
        for (int i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (auto* h = dynamic_cast<I*>(c); h && c->IsActiveAndEnabled()) {
                if (owner) *owner = o;
                return h;
            }
        }
    }
    if (owner) *owner = nullptr;
    return nullptr;
}

template <typename I, typename Fn>
bool engine::ui::EventSystem::Execute(GameObject* object, Fn&& fn) {
    if (!object) return false;
    bool any = false;
    Ref<GameObject> alive(object);
    for (int i = 0; alive && i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (auto* h = dynamic_cast<I*>(c); h && c->IsActiveAndEnabled()) {
            fn(*h);
            any = true;
        }
    }
    return any;
}
