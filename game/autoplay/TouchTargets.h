// TouchTargets: where on the screen a player would put a finger: a point on a car that the touch
// input's ray reaches (no other car or UI element in front of it), and the middle of a button
// that a tap there would reach.
#pragma once

#include <optional>
#include <string>

#include "engine/core/MathUtil.h"

class MovableController;
namespace engine::ui {
class Button;
}

class TouchTargets {
public:
    // How far the touch input casts its ray, and the cars' physics layer.
    static constexpr float RAY_LENGTH = 200.0f;
    static constexpr int CAR_LAYER = 8;

    // A screen point (pixels, origin bottom-left) on the car whose press selects exactly this
    // car: tries the middle of the car first, then points towards either end. Nullopt when no
    // point on the car is reachable (off screen, hidden behind another car, or covered by UI);
    // then `why` says what is in the way of its middle.
    static std::optional<engine::Vec2> CarPressPoint(const MovableController& car,
                                                     std::string* why = nullptr);

    // The middle of the button's rectangle when a tap there reaches this button and it takes
    // clicks (active, interactable, nothing on top of it); nullopt otherwise.
    static std::optional<engine::Vec2> ButtonTapPoint(const engine::ui::Button* button);

    // The touch handler would take a press at this screen point (no other UI element over it).
    static bool ReachesTouchHandler(engine::Vec2 point);
};
