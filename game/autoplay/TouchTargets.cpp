/*
 * Finds screen points to press by projecting a spot and then asking the engine what lies there. A
 * car's candidate point must pass three checks in turn: it is on screen, the camera ray through it
 * meets this car, and the UI there leads to the touch handler. A button has one candidate, its
 * centre, which must lead back to that same button. Nothing is kept between calls, so an answer
 * holds only for the camera, cars and UI as they stand at that moment.
 */
#include "game/autoplay/TouchTargets.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/play/MovableController.h"
#include "game/play/UITouchHandler.h"

namespace {

// Keeps a one-pixel margin: on a screen 1080 wide, x passes from 1 up to but not including 1079. A
// z of zero or less fails whatever x and y are.
bool OnScreen(engine::Vec3 p) {
    return p.z > 0 && p.x >= 1 && p.y >= 1 &&
           p.x < static_cast<float>(engine::Screen::Width()) - 1 &&
           p.y < static_cast<float>(engine::Screen::Height()) - 1;
}

}  // namespace

bool TouchTargets::ReachesTouchHandler(engine::Vec2 point) {
    auto* events = engine::ui::EventSystem::Current();
    if (events == nullptr) return false;
    engine::GameObject* hit = events->Raycast(point);
    auto* handler = engine::ui::EventSystem::FindHandler<engine::ui::IPointerDownHandler>(hit);
    // The cast gives null both for no handler and for a handler of another type, so either one
    // counts as not reached.
    return dynamic_cast<UITouchHandler*>(handler) != nullptr;
}

std::optional<engine::Vec2> TouchTargets::CarPressPoint(const MovableController& car,
                                                        std::string* why) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        if (why) *why = "no camera";
        return std::nullopt;
    }
    // What stops the first (middle) point, for the caller's report.
    auto blocked = [why, first = true](std::string reason) mutable {
        // Only the first call writes, so later failures cannot replace the middle's reason. The
        // text stays even when a later point succeeds, so callers must judge by the returned point
        // and not by `why`.
        if (why && first) *why = std::move(reason);
        first = false;
    };
    const engine::Transform* t = car.GetTransform();
    const engine::Vec3 centre = t->Position() + engine::Vec3(0, 0.5f, 0);
    const float half = static_cast<float>(car.Length()) * 0.5f;
    // Middle first, then alternately towards the front and the back.
    for (float f : {0.0f, 0.3f, -0.3f, 0.6f, -0.6f, 0.8f, -0.8f}) {
        // For a length of 3, half is 1.5 and the outermost tries lie 1.2 from the centre, 0.3
        // short of either end.
        const engine::Vec3 world = centre + t->Forward() * (f * half);
        const engine::Vec3 screen = camera->WorldToScreenPoint(world);
        if (!OnScreen(screen)) {
            blocked(fmt::format("off screen at ({:.0f}, {:.0f})", screen.x, screen.y));
            continue;
        }
        const engine::Vec2 point(screen.x, screen.y);
        engine::RaycastHit hit;
        // The ray is cast back through the screen point, limited to the car layer, because a press
        // there would meet whatever is in front and not necessarily the spot that was projected.
        if (!engine::Physics::Raycast(camera->ScreenPointToRay(point), RAY_LENGTH,
                                      engine::LayerMask::Of(CAR_LAYER), &hit)) {
            blocked(fmt::format("the ray at ({:.0f}, {:.0f}) meets no car", point.x, point.y));
            continue;
        }
        if (hit.gameObject == nullptr ||
            hit.gameObject->GetComponent<MovableController>() != &car) {
            blocked(fmt::format("another car (\"{}\") is in front at ({:.0f}, {:.0f})",
                                hit.gameObject ? hit.gameObject->Name() : std::string("?"), point.x,
                                point.y));
            continue;
        }
        if (!ReachesTouchHandler(point)) {
            auto* events = engine::ui::EventSystem::Current();
            engine::GameObject* ui = events ? events->Raycast(point) : nullptr;
            std::string path = ui ? ui->Name() : std::string("?");
            // Parents are put in front one by one, so the report reads from the root down to the
            // element hit.
            for (engine::GameObject* o = ui ? ui->Parent() : nullptr; o; o = o->Parent()) {
                path = o->Name() + "/" + path;
            }
            blocked(fmt::format("the UI element \"{}\" (scale {:.2f}) covers ({:.0f}, {:.0f})",
                                path, ui ? ui->GetTransform()->LossyScale().x : 0.0f, point.x,
                                point.y));
            continue;
        }
        return point;
    }
    return std::nullopt;
}

std::optional<engine::Vec2> TouchTargets::ButtonTapPoint(const engine::ui::Button* button) {
    if (button == nullptr || !button->IsActiveAndEnabled() || !button->IsInteractable()) {
        return std::nullopt;
    }
    const engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(button->GetGameObject());
    auto* events = engine::ui::EventSystem::Current();
    if (rect == nullptr || events == nullptr) return std::nullopt;
    const engine::ui::Rect r = rect->WorldRect();
    const engine::Vec2 point = r.Center();
    // A rectangle's centre has no depth, so 1 is passed to satisfy the z test.
    if (!OnScreen({point.x, point.y, 1.0f})) return std::nullopt;
    auto* handler = engine::ui::EventSystem::FindHandler<engine::ui::IPointerClickHandler>(
        events->Raycast(point));
    // Both sides are compared as click-handler pointers, so only this very button matches; another
    // handler, or none, gives nullopt.
    if (handler != static_cast<const engine::ui::IPointerClickHandler*>(button))
        return std::nullopt;
    return point;
}
