// PointerEventData: one pointer's state as the UI hands it to handlers: screen position in
// pixels (origin bottom-left, y up), where it was pressed, and what took the press.
#pragma once

#include "engine/core/MathUtil.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 delta{0, 0};  // since this pointer's previous event
    // The topmost raycast-target graphic under the pointer (nullptr: none).
    GameObject* pointerCurrentRaycast = nullptr;
    // The object that took the press, and the one that takes drags.
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace engine::ui
