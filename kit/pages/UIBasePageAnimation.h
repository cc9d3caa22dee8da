// UIBasePageAnimation: the standard page animator that page templates use: "Open" scales the
// page up from 0.85 and fades it in over 0.3 s (state "In", then "Idle"); "Close" scales it
// down and fades it out over 0.2 s (state "Out", then "Closed", drawn invisible). The
// animator runs on real time, so a page that pauses the game still animates; "In" and "Out"
// carry the shared UIPageAnimEventTrigger.
#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Vantor {

class UIBasePageAnimation {
public:
    static constexpr float IN_SECONDS = 0.3f;
    static constexpr float OUT_SECONDS = 0.2f;
    static constexpr float HIDDEN_SCALE = 0.85f;

    // The shared controller (built once).
    static std::shared_ptr<const engine::AnimatorController> Controller();
    // Gives a page root the standard animator (and a canvas group for the fade, starting
    // invisible so the page does not show before "Open" plays).
    static engine::Animator* AddTo(engine::GameObject* page);
};

}  // namespace Vantor
