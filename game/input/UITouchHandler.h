// UITouchHandler: turns the player's touches into car moves; its two static flags let the
// level runtime switch input off during animations and tell the pages whether the player has
// moved anything yet.
//
// For now this holds only the two flags. The press, drag and release handling is added to
// this class later; extend it rather than replace it.
#pragma once

#include "engine/core/Component.h"

class UITouchHandler : public engine::Component {
public:
    // Presses are ignored while false.
    static inline bool Enabled = false;
    // The replay and retry buttons work only while true (set by the first swipe of a level).
    static inline bool CanReplay = false;

protected:
    void Awake() override;
};
