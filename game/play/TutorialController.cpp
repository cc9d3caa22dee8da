/*
 * Leads the player through a list of steps, each a car and the swipe that moves it. Init fills the
 * list from the level's tutorial, ShowHint makes a list of one, and both call SetUpStep, which
 * limits input to the car, turns its arrow and starts the hand. Approve compares a swipe with the
 * current step; NextStep moves on or ends the tutorial, and Refuse replays the hand. The step list
 * and index are static and outlive a controller, so the static methods test instance before they
 * use it.
 */
#include "game/play/TutorialController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Tween.h"
#include "game/core/TweenUIExtensions.h"
#include "game/model/LevelDataError.h"
#include "game/model/LevelDatabase.h"
#include "game/model/TutorialDatabase.h"
#include "game/play/CameraController.h"
#include "game/play/CarBody.h"
#include "game/play/GameState.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/UIController.h"
#include "kit/tween/Ease.h"

namespace {

using engine::Vec2;
using engine::Vec3;

void SetCanvasEnabled(bool enabled) {
    if (auto* t = TutorialController::instance; t && t->tutorialCanvas) {
        t->tutorialCanvas->SetEnabled(enabled);
    }
}

void ShowArrow(MovableController* car, bool visible) {
    if (car == nullptr) return;
    engine::GameObject* o = car->GetGameObject();
    if (o->ChildCount() > TutorialController::ARROW_CHILD) {
        CarBody::SetArrowVisible(*o->Child(TutorialController::ARROW_CHILD), visible);
    }
}

engine::Transform* ArrowSprite(const MovableController* car) {
    if (car == nullptr) return nullptr;
    const engine::GameObject* o = car->GetGameObject();
    if (o->ChildCount() <= TutorialController::ARROW_CHILD) return nullptr;
    const auto* sprite =
        o->Child(TutorialController::ARROW_CHILD)->GetComponentInChildren<engine::MeshRenderer>(true);
    return sprite ? sprite->GetGameObject()->GetTransform() : nullptr;
}

// The arrow mesh lies in its own xy plane and points along +y.
constexpr Vec3 kArrowPointing{0.0f, 1.0f, 0.0f};

}  // namespace

void TutorialController::Awake() {
    instance = this;
    // The steps are static and may still hold cars of the last scene.
    CurrentStepId = -1;
    steps.clear();
    BuildCanvas();
}

void TutorialController::OnDestroy() {
    // A new controller may have woken before the old one goes; its pointer must not be wiped.
    if (instance == this) instance = nullptr;
}

void TutorialController::BuildCanvas() {
    if (tutorialCanvas != nullptr) return;
    engine::GameObject* object = engine::GameObject::CreateWith<engine::ui::RectTransform>(
        "TutorialCanvas", GetGameObject());
    tutorialCanvas = object->AddComponent<engine::ui::Canvas>();
    tutorialCanvas->SetSortingOrder(CANVAS_SORTING_ORDER);
    tutorialCanvasRect = engine::ui::RectTransform::Of(object);
    engine::GameObject* hand =
        engine::GameObject::CreateWith<engine::ui::RectTransform>("Pointer", object);
    auto* rect = engine::ui::RectTransform::Of(hand);
    // Anchored at the canvas's lower-left corner: anchored positions are canvas points.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.3f, 0.9f});  // the fingertip
    rect->SetSizeDelta({150, 150});
    pointerImage = hand->AddComponent<engine::ui::Image>();
    // The pointing hand by its code point: its glyph name differs between font versions.
    pointerImage->SetSprite("fa/f25a");
    pointerImage->SetColor(engine::Color(1, 1, 1, 0));
    // Without this the hand would catch the taps meant for what lies beneath it.
    pointerImage->SetRaycastTarget(false);
    tutorialCanvas->SetEnabled(false);
}

const TutorialDatabase* TutorialController::Database() {
    if (instance == nullptr) return nullptr;
    if (!instance->database && !instance->databaseLoaded_) {
        // Set before the attempt, so each controller tries once: a missing file or a failed load
        // is not tried again on every level, and the warning is not repeated.
        instance->databaseLoaded_ = true;
        const LevelDatabase* levels = GameState::LevelDatabase();
        if (levels != nullptr && engine::Resources::HasJson("TutorialDatabase")) {
            try {
                instance->database = TutorialDatabase::Load(*levels);
            } catch (const LevelDataError& e) {
                // The shipped tutorials are checked against the shipped levels by the level
                // tool; a level set of its own (a test, a tool) just plays without them.
                engine::Log::Warning("TutorialController: no tutorials for these levels: {}",
                                     e.what());
            }
        }
    }
    return instance->database.get();
}

void TutorialController::Init(const Level* level) {
    const TutorialDatabase* db = Database();
    tutorial = db && level ? db->GetTutorial(level) : nullptr;
    Active = tutorial != nullptr;
    steps.clear();
    CurrentStepId = -1;
    if (instance) {
        // Both the task and the tween have to go: the task would start new tweens on the old car's
        // path, and a running tween would go on moving or fading the hand.
        instance->StopAllFrameTasks();
        if (pointerCase) pointerCase->Kill();
        pointerCase = nullptr;
        if (instance->pointerImage) instance->pointerImage->SetAlpha(0.0f);
    }
    SetCanvasEnabled(Active);
    if (!Active) {
        LevelObjectsSpawner::ResetInteractables();
        return;
    }
    for (int i = 0; i < tutorial->StepsCount(); ++i) {
        const TutorialInfo::TutorialStep& s = tutorial->GetStep(i);
        if (s.carId < 0 || s.carId >= LevelObjectsSpawner::MovablesCount()) {
            engine::Log::Error(
                "TutorialController: step {} names car {}, but the level has {} cars", i, s.carId,
                LevelObjectsSpawner::MovablesCount());
            // A bad step is dropped and the rest close up: if the second of three is bad, index 1
            // of steps is the tutorial's third.
            continue;
        }
        steps.push_back({LevelObjectsSpawner::GetCar(s.carId), s.direction});
    }
    if (steps.empty()) {
        Active = false;
        SetCanvasEnabled(false);
        LevelObjectsSpawner::ResetInteractables();
        return;
    }
    CurrentStepId = 0;
    SetUpStep();
    UIController::SetReplayButtonVisibility(false);
    UIController::SetSkipButtonVisibility(false);
}

void TutorialController::SetUpStep() {
    // SetUpStep also runs late, from the callback of NextStep's fade. If Init has ended the
    // tutorial meanwhile, the index is -1 and the call has no effect.
    if (CurrentStepId < 0 || CurrentStepId >= static_cast<int>(steps.size())) return;
    const Step& step = steps[static_cast<size_t>(CurrentStepId)];
    MovableController* car = step.movable.Get();
    LevelObjectsSpawner::SetInteractables(car);
    PointArrow(car, step.direction);
    if (CurrentStepId > 0 && car != nullptr) {
        // The car to move next takes a colour (on the first level it waited in grey).
        if (const LevelDatabase* db = GameState::LevelDatabase(); db && !db->Palette.empty()) {
            const int n = static_cast<int>(db->Palette.size());
            CarBody::SetColor(*car->GetGameObject(),
                              db->Palette[static_cast<size_t>(engine::Random::Range(0, n))]);
        }
    }
    if (instance)
        instance->StartFrameTask(instance->PointerAnimation(step.movable, step.direction));
}

TutorialController::SwipeDirection TutorialController::ScreenDirection(engine::Vec2 travel) {
    // A finger travelling along `travel` makes the swipe delta -travel.
    return DirectionOf(-travel);
}

std::optional<TutorialController::SwipeDirection> TutorialController::ArrowScreenDirection(
    const MovableController* car) {
    const engine::Transform* sprite = ArrowSprite(car);
    const engine::Camera* camera = CameraController::MainCamera;
    if (sprite == nullptr || camera == nullptr) return std::nullopt;
    const Vec3 at = sprite->Position();
    const Vec3 tip = at + sprite->TransformDirection(kArrowPointing);
    const Vec3 a = camera->WorldToScreenPoint(at);
    const Vec3 b = camera->WorldToScreenPoint(tip);
    return ScreenDirection({b.x - a.x, b.y - a.y});
}

void TutorialController::PointArrow(MovableController* car, SwipeDirection direction) {
    const auto now = ArrowScreenDirection(car);
    // No value also covers a null car, so car can be used below. An arrow that already points the
    // right way is left alone, which lets SetUpStep run again without turning it back.
    if (!now || *now == direction) return;
    // The arrow lies along the car's axis, so half a turn about the car's up axis makes it
    // point the other way along that axis, the way the car leaves.
    engine::Transform* arrow = car->GetGameObject()->Child(ARROW_CHILD)->GetTransform();
    // The half turn stands on the left, so it is about the parent's up axis; on the right it would
    // be about the arrow's own.
    arrow->SetLocalRotation(engine::math::FromEuler({0.0f, 180.0f, 0.0f}) *
                            arrow->LocalRotation());
}

void TutorialController::Refuse(MovableController* car) {
    // The shake runs on the car's component, so stopping the tutorial's tasks below does not cut
    // it short and leave the body off its place.
    if (car != nullptr && car->movableRenderer != nullptr) car->StartFrameTask(Shake(car));
    if (instance == nullptr || CurrentStepId < 0 ||
        CurrentStepId >= static_cast<int>(steps.size()))
        return;
    // Replay the hand from the start of its slide, now.
    instance->StopAllFrameTasks();
    if (pointerCase) pointerCase->Kill();
    pointerCase = nullptr;
    const Step& step = steps[static_cast<size_t>(CurrentStepId)];
    instance->StartFrameTask(instance->PointerAnimation(step.movable, step.direction));
}

engine::Task TutorialController::Shake(engine::Ref<MovableController> car) {
    engine::Transform* body = car->movableRenderer->GetGameObject()->GetTransform();
    const Vec3 rest = body->LocalPosition();
    float t = 0.0f;
    while (t < SHAKE) {
        co_await engine::NextFrame{};
        // The car may be destroyed during the wait, and body would then point at nothing, so the
        // test comes before the next use.
        if (!car) co_return;
        t += engine::Time::DeltaTime();
        // A few quick side-to-side swings that die away: a "no".
        const float fade = 1.0f - std::min(t / SHAKE, 1.0f);
        body->SetLocalPosition(rest + Vec3(SHAKE_AMPLITUDE * fade * std::sin(t * 60.0f), 0, 0));
    }
    body->SetLocalPosition(rest);
}

// The larger part of the delta decides, and the signs are reversed because the delta runs against
// the finger: (3, -1) is Left, (1, -3) is Top. A tie counts as vertical, so (0, 0) comes out as
// Top.
TutorialController::SwipeDirection TutorialController::DirectionOf(engine::Vec2 d) {
    if (std::abs(d.x) > std::abs(d.y))
        return d.x > 0 ? SwipeDirection::Left : SwipeDirection::Right;
    return d.y > 0 ? SwipeDirection::Down : SwipeDirection::Top;
}

bool TutorialController::Approve(engine::Vec2 inputDelta) {
    // With no step under way the answer is false, so it means a wrong swipe only while Active is
    // true.
    if (CurrentStepId < 0 || CurrentStepId >= static_cast<int>(steps.size())) return false;
    return DirectionOf(inputDelta) == steps[static_cast<size_t>(CurrentStepId)].direction;
}

void TutorialController::ShowHint(MovableController* car, SwipeDirection direction) {
    if (car == nullptr) return;
    tutorial = nullptr;
    // A hint is a tutorial of one step with no database entry behind it. NextStep raises the index
    // to 1, finds no more steps and ends it like any other.
    steps = {{engine::Ref<MovableController>(car), direction}};
    Active = true;
    CurrentStepId = 0;
    if (instance) instance->StopAllFrameTasks();
    if (pointerCase) pointerCase->Kill();
    pointerCase = nullptr;
    SetCanvasEnabled(true);
    SetUpStep();
}

void TutorialController::FadeHandOut(std::function<void()> then) {
    if (instance && instance->pointerImage) {
        Brenvale::FadeTo(instance->pointerImage, 0.0f, FADE)->OnComplete(std::move(then));
    } else {
        Brenvale::Tween::DelayedCall(FADE, std::move(then));
    }
}

void TutorialController::NextStep() {
    CurrentStepId += 1;
    if (instance) instance->StopAllFrameTasks();
    if (pointerCase) pointerCase->Kill();
    pointerCase = nullptr;
    if (CurrentStepId < static_cast<int>(steps.size())) {
        // The next car's arrow shows at once, while its input limit and the hand wait for the
        // fade. With two steps the index goes 0, 1 and then 2, which falls through to the ending.
        ShowArrow(steps[static_cast<size_t>(CurrentStepId)].movable.Get(), true);
        FadeHandOut([] { SetUpStep(); });
        return;
    }
    CurrentStepId = -1;
    // Active drops at once, but the canvas stays on until the fade is over; switched off here, the
    // hand would vanish in one frame.
    Active = false;
    FadeHandOut([] {
        SetCanvasEnabled(false);
        LevelObjectsSpawner::ResetInteractables();
        // The tutorial hid these; the player may use them from now on.
        UIController::SetReplayButtonVisibility(true);
        UIController::SetSkipButtonVisibility(true);
    });
}

engine::Vec2 TutorialController::ScreenToCanvasPosition(engine::Vec3 screen) const {
    const engine::Camera* camera = CameraController::MainCamera;
    if (camera == nullptr || tutorialCanvasRect == nullptr) return {screen.x, screen.y};
    const engine::ui::Rect r = tutorialCanvasRect->GetRect();
    // Scales pixels to canvas units: with a screen 1000 wide and a canvas 500 wide, x = 200
    // becomes 100.
    return {screen.x * r.width / static_cast<float>(camera->PixelWidth()),
            screen.y * r.height / static_cast<float>(camera->PixelHeight())};
}

engine::Task TutorialController::PointerAnimation(engine::Ref<MovableController> car,
                                                  SwipeDirection direction) {
    const engine::Camera* camera = CameraController::MainCamera;
    if (!car || camera == nullptr || pointerImage == nullptr) co_return;
    const Vec3 lift(0.0f, 1.0f, -1.0f);
    Vec2 start = ScreenToCanvasPosition(camera->WorldToScreenPoint(car->BackPosition() + lift));
    Vec2 end = ScreenToCanvasPosition(camera->WorldToScreenPoint(car->ForwardPosition() + lift));
    // The car may leave backwards, so the hand's path is turned round when it runs against the
    // swipe: for Left with start.x 100 and end.x 300 the hand goes from 300 to 100. Screen y grows
    // upwards here.
    const bool swap = (direction == SwipeDirection::Left && end.x > start.x) ||
                      (direction == SwipeDirection::Right && end.x < start.x) ||
                      (direction == SwipeDirection::Top && end.y < start.y) ||
                      (direction == SwipeDirection::Down && end.y > start.y);
    if (swap) std::swap(start, end);
    auto* hand = engine::ui::RectTransform::Of(pointerImage->GetGameObject());
    // The loop has no end of its own; Init, Refuse, ShowHint and NextStep stop it through
    // StopAllFrameTasks.
    for (;;) {
        if (hand) hand->SetAnchoredPosition(start);
        pointerCase = Brenvale::FadeTo(pointerImage, 1.0f, FADE);
        co_await engine::Seconds{FADE};
        if (hand) {
            pointerCase = Brenvale::AnchoredPositionTo(hand, end, SLIDE)
                              ->SetEasing(Brenvale::Ease::Type::SineInOut);
        }
        co_await engine::Seconds{SLIDE};
        pointerCase = Brenvale::FadeTo(pointerImage, 0.0f, FADE);
        // PAUSE is counted from the start of the fade-out, not from its end.
        co_await engine::Seconds{PAUSE};
    }
}
