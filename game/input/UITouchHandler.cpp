#include "game/input/UITouchHandler.h"

void UITouchHandler::Awake() {
    // A new game scene starts with input off until the level controller enables it.
    Enabled = false;
    CanReplay = false;
}
