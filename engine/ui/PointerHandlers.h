// Pointer and text handler interfaces: a component implements the ones it wants and the
// event system calls it when the pointer event lands on its object or a child of it (the
// nearest enabled handler up the hierarchy takes the event).
#pragma once

#include <string_view>

#include "engine/ui/PointerEventData.h"

namespace engine::ui {

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

// Down and up on the same handler, without a drag taken by someone else in between.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

// The mouse pointer came over the handler's object (or a child of it), or left it.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};

struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

// Every pointer movement while pressed, once the pointer has moved past the drag threshold.
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The current selection changes on presses; input fields take the keyboard while selected.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

enum class UIKey { Backspace, Delete, Return, Escape, Left, Right, Home, End };

// Text from the platform's text input, the IME's composition in progress, and editing keys.
struct ITextInputHandler {
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnTextComposition(std::string_view utf8) = 0;
    virtual void OnKey(UIKey key) = 0;
};

}  // namespace engine::ui
