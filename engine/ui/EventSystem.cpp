/*
 * Turns pointer, key and text input into handler calls on UI objects. PointerDown raycasts and
 * records which objects take the press, the click and the drag; PointerMove starts a drag once the
 * pointer has travelled far enough; Release, shared by PointerUp and PointerCancel, sends the
 * closing calls and empties those records. Apart from hover, moves and ups are ignored unless
 * their pointer is down. Keys and text go to the selected object, and textInputControl_ hears when
 * text entry starts or stops.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {
EventSystem* g_current = nullptr;
}

// The newest instance becomes current; if it is still current when destroyed, the one before it
// takes over again.
EventSystem::EventSystem() : previous_(g_current) {
    g_current = this;
}

EventSystem::~EventSystem() {
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::Current() {
    return g_current;
}

// ---- raycasts ------------------------------------------------------------------------------

GameObject* EventSystem::Raycast(Vec2 position) {
    // Collects afresh on each call, so the hit follows the present layout and not the last drawn
    // one, at the cost of a full walk of the UI.
    traversal_.Collect();
    const UIElement* e = traversal_.Raycast(position);
    return e ? e->graphic->GetGameObject() : nullptr;
}

// ---- pointers ------------------------------------------------------------------------------

EventSystem::Pointer* EventSystem::Find(int id) {
    for (auto& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(int id) const {
    for (const auto& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// A slot already holding this id is returned as it is, even while down, so the caller must deal
// with a press in progress. Otherwise the first slot that is not down is wiped and reused.
EventSystem::Pointer* EventSystem::Take(int id) {
    if (Pointer* p = Find(id)) return p;
    for (auto& p : pointers_) {
        if (!p.down) {
            p = Pointer{};
            p.id = id;
            return &p;
        }
    }
    // More fingers than slots: the oldest slot gives way.
    Pointer& p = pointers_.back();
    Release(p, p.position, true);
    p = Pointer{};
    p.id = id;
    return &p;
}

bool EventSystem::IsPointerDown(int id) const {
    const Pointer* p = Find(id);
    return p && p->down;
}

// overUI is taken when the pointer goes down; later moves and the release leave it as it was.
bool EventSystem::IsPointerOverGameObject(int id) const {
    const Pointer* p = Find(id);
    return p && p->overUI;
}

PointerEventData EventSystem::MakeData(const Pointer& p, Vec2 delta) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = p.position;
    d.pressPosition = p.pressPosition;
    d.delta = delta;
    d.pointerCurrentRaycast = p.raycast.Get();
    d.pointerPress = p.press.Get();
    d.pointerDrag = p.drag.Get();
    d.dragging = p.dragging;
    d.eligibleForClick = p.eligibleForClick;
    return d;
}

void EventSystem::PointerDown(int id, Vec2 position) {
    Pointer* p = Take(id);
    if (p->down) Release(*p, p->position, true);  // a second down without an up
    p->down = true;
    p->position = p->pressPosition = position;
    p->dragging = false;
    p->eligibleForClick = true;
    GameObject* hit = Raycast(position);
    p->raycast = hit;
    p->overUI = hit != nullptr;

    GameObject* selectable = nullptr;
    FindHandler<ISelectHandler>(hit, &selectable);
    // With no selectable under the pointer this passes null, so pressing elsewhere clears the
    // selection.
    SetSelectedGameObject(selectable);

    GameObject* pressOwner = nullptr;
    GameObject* clickOwner = nullptr;
    GameObject* dragOwner = nullptr;
    FindHandler<IPointerDownHandler>(hit, &pressOwner);
    FindHandler<IPointerClickHandler>(hit, &clickOwner);
    FindHandler<IDragHandler>(hit, &dragOwner);
    // An object that handles only clicks still counts as pressed, which lets a drag taken by
    // another object cancel its click. OnPointerDown goes to pressOwner alone.
    p->press = pressOwner ? pressOwner : clickOwner;
    p->click = clickOwner;
    p->drag = dragOwner;
    if (pressOwner) {
        PointerEventData d = MakeData(*p, {0, 0});
        Execute<IPointerDownHandler>(pressOwner,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    }
}

void EventSystem::UpdateHover(Vec2 position) {
    GameObject* owner = nullptr;
    if (GameObject* hit = Raycast(position)) FindHandler<IPointerEnterHandler>(hit, &owner);
    // Moving between graphics that resolve to the same owner raises neither exit nor enter.
    if (owner == hover_.Get()) return;
    PointerEventData e;
    e.position = position;
    if (GameObject* old = hover_.Get()) {
        Execute<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    }
    hover_ = owner;
    if (owner) {
        Execute<IPointerEnterHandler>(owner, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
}

void EventSystem::PointerMove(int id, Vec2 position) {
    // The mouse (pointer 0) hovers whether pressed or not.
    if (id == 0) UpdateHover(position);
    Pointer* p = Find(id);
    if (!p || !p->down) return;
    // Must be taken before position is overwritten; it covers this move alone, not the way since
    // the press.
    const Vec2 delta = position - p->position;
    p->position = position;
    if (!p->drag) return;
    if (!p->dragging) {
        // With a threshold of 10 and a press at x = 100, a move to 106 does nothing. A further
        // move to 112 is 12 away and begins the drag, with a delta of 6.
        if (glm::length(position - p->pressPosition) < dragThreshold_) return;
        p->dragging = true;
        PointerEventData begin = MakeData(*p, delta);
        Execute<IBeginDragHandler>(p->drag.Get(),
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
        // A drag taken by something else (a swipe area around a button) cancels the press.
        if (p->press && p->press != p->drag) {
            PointerEventData up = MakeData(*p, delta);
            Execute<IPointerUpHandler>(p->press.Get(),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
            p->eligibleForClick = false;
            p->press.Reset();
        }
    }
    // The move that begins a drag also reports OnDrag, right after OnBeginDrag.
    PointerEventData d = MakeData(*p, delta);
    Execute<IDragHandler>(p->drag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(int id, Vec2 position) {
    Pointer* p = Find(id);
    if (!p || !p->down) return;
    p->position = position;
    Release(*p, position, false);
}

void EventSystem::PointerCancel(int id) {
    Pointer* p = Find(id);
    if (p && p->down) Release(*p, p->position, true);
}

void EventSystem::Release(Pointer& p, Vec2 position, bool cancelled) {
    // A cancelled pointer hits nothing and so cannot click, but the up and end-drag calls still go
    // out so that handlers can leave their pressed or dragging state.
    GameObject* hit = cancelled ? nullptr : Raycast(position);
    p.raycast = hit;
    // Cleared before any handler runs, so a handler that cancels this same pointer finds it
    // already up and does not release it twice.
    p.down = false;
    const Ref<GameObject> press = p.press;
    const Ref<GameObject> click = p.click;
    const Ref<GameObject> drag = p.drag;
    const bool dragging = p.dragging;
    const bool eligible = p.eligibleForClick && !cancelled;
    // Built before the fields are reset below, so handlers still see the press, the drag and the
    // dragging flag.
    PointerEventData d = MakeData(p, {0, 0});

    Execute<IPointerUpHandler>(press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickOwner = nullptr;
    FindHandler<IPointerClickHandler>(hit, &clickOwner);
    // A click needs the release to resolve to the same click owner as the press. Sliding off and
    // back still clicks, unless another object took the drag meanwhile.
    if (eligible && click && clickOwner == click.Get()) {
        Execute<IPointerClickHandler>(click.Get(),
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (dragging) Execute<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });

    p.press.Reset();
    p.click.Reset();
    p.drag.Reset();
    p.dragging = false;
    p.eligibleForClick = false;
}

// ---- selection and text --------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.Get();
    if (object == old) return;
    // Stored before the calls, so the new selection is already in place while the old object
    // handles OnDeselect.
    selected_ = object;
    Execute<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    // The empty handler makes this a probe: only the result of Execute matters, telling whether
    // the selected object takes text.
    const bool wantsText =
        selected_ && Execute<ITextInputHandler>(selected_.Get(), [](ITextInputHandler&) {});
    // Reports changes only, so going from one text field to another does not switch text input off
    // and on.
    if (wantsText != textInput_) {
        textInput_ = wantsText;
        if (textInputControl_) textInputControl_(wantsText);
    }
}

// Clears a selection whose object is gone or inactive, without calling OnDeselect, and ends text
// input if it was on. Repeated calls with nothing selected have no further effect.
void EventSystem::DropLostSelection() {
    GameObject* s = selected_.Get();
    if (s && s->ActiveInHierarchy()) return;
    selected_.Reset();
    if (textInput_) {
        textInput_ = false;
        if (textInputControl_) textInputControl_(false);
    }
}

void EventSystem::TextInput(std::string_view utf8) {
    Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::TextComposition(std::string_view utf8) {
    Execute<ITextInputHandler>(selected_.Get(),
                               [&](ITextInputHandler& h) { h.OnTextComposition(utf8); });
}

void EventSystem::Key(UIKey key) {
    Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnKey(key); });
}

}  // namespace engine::ui
