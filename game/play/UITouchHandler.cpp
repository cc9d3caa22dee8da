/*
 * Turns pointer input into car swipes and taps on props. A press casts a ray at the car layer and
 * remembers the car and the press point; a drag past the threshold makes the move and ends the
 * gesture, so one press gives at most one move. While a tutorial is active, TutorialController
 * must approve the swipe first. A release ends the gesture and casts again, at the prop layer.
 * Hover feedback runs separately in Update and reads the same isMouseDown flag.
 */
#include "game/play/UITouchHandler.h"

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Desktop.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/play/CameraController.h"
#include "game/play/CarBody.h"
#include "game/play/EnvironmentProp.h"
#include "game/play/GameState.h"
#include "game/play/MovableController.h"
#include "game/play/TutorialController.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/AnalyticsManager.h"

namespace {

bool CastFromCamera(engine::Vec2 screen, int layer, engine::RaycastHit& hit) {
    const engine::Camera* camera = CameraController::MainCamera;
    if (camera == nullptr) return false;
    // Each cast looks at a single layer, so a prop standing in front of a car does not block a
    // press on the car.
    return engine::Physics::Raycast(camera->ScreenPointToRay(screen), UITouchHandler::RAY_LENGTH,
                                    engine::LayerMask::Of(layer), &hit);
}

}  // namespace

void UITouchHandler::Awake() {
    // A new game scene starts with input off until the level controller enables it.
    Enabled = false;
    CanReplay = false;
    BuildSurface();
}

void UITouchHandler::Update() {
    if (HoverFeedback) UpdateHover();
}

void UITouchHandler::OnDisable() {
    // Update no longer runs while disabled, so a highlight left on would stay on the car.
    ClearHover();
}

void UITouchHandler::ClearHover() {
    if (MovableController* car = hoveredCar_.Get()) car->SetHovered(false);
    hoveredCar_ = nullptr;
}

void UITouchHandler::UpdateHover() {
    bool hand = false;
    MovableController* over = nullptr;
    // A control under the pointer first: it takes the press before the park does.
    if (auto* events = engine::ui::EventSystem::Current()) {
        if (engine::GameObject* hovered = events->Hovered()) {
            const auto* control = hovered->GetComponent<engine::ui::Selectable>();
            hand = control != nullptr && control->IsInteractable();
        }
    }
    // During a car press this is skipped and over stays null, so the highlight goes off, while
    // isMouseDown keeps the hand cursor below.
    if (!hand && Enabled && !GameState::LevelFailed && !isMouseDown) {
        engine::RaycastHit hit;
        if (CastFromCamera(engine::Input::MousePosition(), CAR_LAYER, hit) && hit.gameObject) {
            auto* car = hit.gameObject->GetComponent<MovableController>();
            if (car != nullptr && car->IsInteractable && !car->isMoving && !car->IsFinishing)
                over = car;
        }
        hand = over != nullptr;
    }
    // SetHovered is called only when the car under the pointer changes, not every frame.
    if (over != hoveredCar_.Get()) {
        ClearHover();
        if (over) over->SetHovered(true);
        hoveredCar_ = over;
    }
    engine::Desktop::SetCursor(hand || isMouseDown ? engine::CursorShape::Hand
                                                   : engine::CursorShape::Arrow);
}

void UITouchHandler::BuildSurface() {
    engine::GameObject* object = GetGameObject();
    if (engine::ui::RectTransform::Of(object) != nullptr) return;  // already a UI element
    engine::GameObject* surface =
        engine::GameObject::CreateWith<engine::ui::RectTransform>("TouchSurface", object);
    auto* canvas = surface->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(SURFACE_SORTING_ORDER);
    auto* image = surface->AddComponent<engine::ui::Image>();
    // Invisible but still a raycast target, so that a press on the open park has a UI element to
    // land on.
    image->SetColor(engine::Color(0, 0, 0, 0));
    image->SetRaycastTarget(true);
}

void UITouchHandler::OnPointerDown(engine::ui::PointerEventData& e) {
    PointerDown(e.position);
}

void UITouchHandler::OnDrag(engine::ui::PointerEventData& e) {
    Drag(e.position);
}

void UITouchHandler::OnPointerUp(engine::ui::PointerEventData& e) {
    PointerUp(e.position);
}

void UITouchHandler::PointerDown(engine::Vec2 position) {
    if (!Enabled) return;
    engine::RaycastHit hit;
    // On a miss isMouseDown is not set, so the drags that follow are ignored.
    if (!CastFromCamera(position, CAR_LAYER, hit) || hit.gameObject == nullptr) return;
    auto* car = hit.gameObject->GetComponent<MovableController>();
    if (car == nullptr || !car->IsInteractable) return;
    isMouseDown = true;
    refusedInDrag = false;
    dragData.Movable = car;
    dragData.PressPosition = position;
}

void UITouchHandler::Drag(engine::Vec2 position) {
    if (GameState::LevelFailed || !isMouseDown) return;
    MovableController* car = dragData.Movable.Get();
    // The car may be destroyed between press and drag; the gesture is then dropped.
    if (car == nullptr) {
        isMouseDown = false;
        return;
    }
    // Press minus current: it points against the finger's travel (the car's rule expects it).
    const engine::Vec2 d = dragData.PressPosition - position;
    // Measured from the press point, so a slow drag adds up over many events. Pressing at (500,
    // 300) and dragging to (440, 300) gives d = (60, 0), length 60, which the tutorial reads as
    // Left.
    if (glm::length(d) <= SWIPE_THRESHOLD) return;
    if (!TutorialController::Active) {
        // Whatever TryMove makes of the swipe, the attempt sets CanReplay and ends the gesture;
        // another move needs a new press.
        car->TryMove(d);
        CanReplay = true;
        isMouseDown = false;
        return;
    }
    // A refused swipe leaves isMouseDown and the press point alone, so the player can correct the
    // direction without lifting the finger.
    if (!TutorialController::Approve(d)) {
        // The drag may still turn the right way; the first refusal in a drag is shown.
        if (!refusedInDrag) TutorialController::Refuse(car);
        refusedInDrag = true;
        return;
    }
    // The arrow is found by its child index, so a car with too few children is passed over.
    if (engine::GameObject* self = car->GetGameObject(); self->ChildCount() > ARROW_CHILD) {
        CarBody::SetArrowVisible(*self->Child(ARROW_CHILD), false);
    }
    car->TryMove(d);
    isMouseDown = false;
    // Comes after TryMove because it changes the current step, which this swipe was approved
    // against.
    TutorialController::NextStep();
    ++guideDragTime;
    Vantor::AnalyticsManager::OnCustomEvent(Vantor::AdSceneConfig::Loaded().Guide, "DragTimes",
                                            std::to_string(guideDragTime),
                                            Vantor::AnalyticsSDK::Default);
}

void UITouchHandler::PointerUp(engine::Vec2 position) {
    // Cleared before the early return, so a release that hits no prop still ends the gesture.
    isMouseDown = false;
    engine::RaycastHit hit;
    if (!CastFromCamera(position, PROP_LAYER, hit) || hit.collider == nullptr) return;
    engine::GameObject* object = hit.collider->GetGameObject();
    for (int i = 0; i < object->ComponentCount(); ++i) {
        // The cast also matches classes derived from EnvironmentProp; the first match takes the
        // tap and the search stops.
        if (auto* prop = dynamic_cast<EnvironmentProp*>(object->ComponentAt(i))) {
            prop->Tap();
            return;
        }
    }
}
