// TutorialController: guides the player through the levels that have a tutorial: only the
// step's car may be touched, an animated hand slides the way it must be swiped, only a swipe
// that way is accepted, and the steps run in order until the last one.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/model/TutorialInfo.h"
#include "kit/tween/TweenCase.h"

namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine::ui
class Level;
class MovableController;
class TutorialDatabase;

class TutorialController : public engine::Component {
public:
    using SwipeDirection = TutorialInfo::SwipeDirection;

    struct Step {
        engine::Ref<MovableController> movable;
        SwipeDirection direction = SwipeDirection::Left;
    };

    // ---- editor-set parts ------------------------------------------------------------------
    // The tutorials; loaded from "TutorialDatabase" on first use when the scene sets none.
    std::shared_ptr<const TutorialDatabase> database;
    engine::ui::Canvas* tutorialCanvas = nullptr;
    engine::ui::RectTransform* tutorialCanvasRect = nullptr;
    engine::ui::Image* pointerImage = nullptr;
    engine::ui::Image* vectorImage = nullptr;
    engine::ui::RectTransform* TutorialVector = nullptr;

    // ---- shared state ----------------------------------------------------------------------
    static inline TutorialController* instance = nullptr;
    static inline const TutorialInfo* tutorial = nullptr;
    static inline std::vector<Step> steps;
    // A tutorial is running (read by the touch input).
    static inline bool Active = false;
    static inline int CurrentStepId = -1;
    static inline Vantor::TweenCasePtr pointerCase;

    static constexpr float FADE = 0.5f;
    static constexpr float SLIDE = 1.5f;
    static constexpr float PAUSE = 2.0f;
    static constexpr int CANVAS_SORTING_ORDER = 500;
    static constexpr int ARROW_CHILD = 2;
    static constexpr float SHAKE = 0.3f;          // seconds a refused car shakes
    static constexpr float SHAKE_AMPLITUDE = 0.12f;  // world units

    // Called whenever a level has been put in place; works without an instance too (then
    // there is no hand to show).
    static void Init(const Level* level);
    // Whether the swipe (press minus current position) is the current step's direction.
    static bool Approve(engine::Vec2 inputDelta);
    // The direction a swipe counts as: horizontal when |dx| > |dy| (Left for dx > 0), else
    // vertical (Down for dy > 0).
    static SwipeDirection DirectionOf(engine::Vec2 inputDelta);
    // The step was swiped: on to the next, or the tutorial ends.
    static void NextStep();
    // A swipe the current step does not take: the car shakes and the hand shows the way again
    // at once, so a refused swipe is never met with silence.
    static void Refuse(MovableController* car);
    // The direction a screen vector (pixels, y up) points in, as a finger moving along it.
    static SwipeDirection ScreenDirection(engine::Vec2 travel);
    // Turns the arrow over a first-level car so that on screen it points where the car must
    // be swiped (the arrow hangs along the car's axis, either way round).
    static void PointArrow(MovableController* car, SwipeDirection direction);
    // Where the arrow over a car points on screen; nullopt when the car has none.
    static std::optional<SwipeDirection> ArrowScreenDirection(const MovableController* car);
    // A hint: the tutorial's hand, as one step, on `car` swiped `direction`; only that car and
    // that swipe are taken until it is made.
    static void ShowHint(MovableController* car, SwipeDirection direction);
    // A screen point (pixels) as a point of the tutorial canvas.
    engine::Vec2 ScreenToCanvasPosition(engine::Vec3 screen) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void SetUpStep();
    static void FadeHandOut(std::function<void()> then);
    engine::Task PointerAnimation(engine::Ref<MovableController> car, SwipeDirection direction);
    static engine::Task Shake(engine::Ref<MovableController> car);
    void BuildCanvas();
    static const TutorialDatabase* Database();
    bool databaseLoaded_ = false;
};
