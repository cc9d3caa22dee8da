// UITouchHandler: turns the player's touches into car moves. It is a full-screen UI element at
// the back of the screen: a press on an interactable car selects it, a drag of more than 50
// pixels tells that car to move (once per press), and a release over a roadside prop taps it.
// Its two static flags let the level runtime switch input off and tell the pages whether the
// player has moved anything yet.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

class MovableController;

class UITouchHandler : public engine::Component,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IPointerUpHandler {
public:
    // Presses are ignored while false.
    static inline bool Enabled = false;
    // The replay and retry buttons work only while true (set by the first swipe of a level).
    static inline bool CanReplay = false;

    static constexpr float SWIPE_THRESHOLD = 50.0f;  // pixels the finger must travel
    static constexpr float RAY_LENGTH = 200.0f;
    static constexpr int CAR_LAYER = 8;
    static constexpr int PROP_LAYER = 13;
    // Behind every other canvas, so buttons and pages take their presses first.
    static constexpr int SURFACE_SORTING_ORDER = -1000;
    static constexpr int ARROW_CHILD = 2;  // the arrow over a first-level car
    // Desktop pointer feedback: the hand cursor over a button or a car that can be swiped, and
    // that car lit up. Off headless and for the bot; the windowed game turns it on.
    static inline bool HoverFeedback = false;

    struct DragData {
        engine::Ref<MovableController> Movable;
        engine::Vec2 PressPosition{0.0f};
    };

    bool isMouseDown = false;
    bool refusedInDrag = false;  // the tutorial already showed this drag was the wrong way
    DragData dragData;
    std::int32_t guideDragTime = 0;

    // Pointer events in screen pixels (origin bottom-left).
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

    // The same, by position (what the event handlers call).
    void PointerDown(engine::Vec2 position);
    void Drag(engine::Vec2 position);
    void PointerUp(engine::Vec2 position);

    // The car the mouse is over and lit, if any.
    MovableController* HoveredCar() const { return hoveredCar_.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void UpdateHover();
    void ClearHover();
    engine::Ref<MovableController> hoveredCar_;
    // The full-screen, transparent element the UI's pointer dispatch delivers to.
    void BuildSurface();
};
