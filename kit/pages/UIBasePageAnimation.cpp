/*
 * Defines the page animation in code, as states whose clips compute a scale and an alpha from the
 * progress of the state. "Closed" is the default; the Open trigger leads through "In" to "Idle",
 * and Close through "Out" back to "Closed". One controller serves all pages, so the clips keep no
 * page data and work on the animator passed to them. AddTo puts it on a page, and UIBasePage sets
 * the triggers.
 */
#include "kit/pages/UIBasePageAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "kit/pages/UIPageAnimEventTrigger.h"
#include "kit/tween/Ease.h"

namespace Vantor {
namespace {

// Scale and alpha are always written together, so no state inherits half of another state's pose.
void Pose(engine::Animator& animator, float scale, float alpha) {
    engine::GameObject* go = animator.GetGameObject();
    go->GetTransform()->SetLocalScale({scale, scale, 1});
    // An open page poses every frame: its rectangle names its group once awake, where a
    // component search was a dynamic_cast per component.
    const engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(go);
    engine::ui::CanvasGroup* group = rect ? rect->UiParts().group : nullptr;
    // Covers an object without a rectangle, or one whose rectangle does not name its group yet.
    if (!group) group = go->GetComponent<engine::ui::CanvasGroup>();
    if (group) group->SetAlpha(alpha);
}

std::shared_ptr<const engine::AnimatorController> Build() {
    using Type = Ease::Type;
    auto c = std::make_shared<engine::AnimatorController>();

    engine::AnimatorState closed;
    closed.name = "Closed";
    closed.length = 0;
    // Same pose as the start of "In" and the end of "Out", so entering or leaving this state
    // causes no jump.
    closed.clip = [](engine::Animator& a, float) { Pose(a, UIBasePageAnimation::HIDDEN_SCALE, 0); };
    c->AddState(std::move(closed));

    engine::AnimatorState in;
    in.name = "In";
    in.length = UIBasePageAnimation::IN_SECONDS;
    in.next = "Idle";
    in.clip = [](engine::Animator& a, float t) {
        // Runs from 0.85 to 0.85 + 0.15 = 1; BackOut overshoots before settling, so the page
        // briefly grows past full size.
        const float s =
            UIBasePageAnimation::HIDDEN_SCALE +
            (1 - UIBasePageAnimation::HIDDEN_SCALE) * Ease::Interpolate(t, Type::BackOut);
        Pose(a, s, Ease::Interpolate(t, Type::QuadOut));
    };
    // UIBasePage's handlers wait for exactly the names "In" and "Out", so those two states carry
    // the trigger.
    UIPageAnimEventTrigger::AttachTo(c->AddState(std::move(in)));

    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.length = 1;
    // With looping and no next state, the page holds its full pose until a trigger arrives.
    idle.loop = true;
    idle.clip = [](engine::Animator& a, float) { Pose(a, 1, 1); };
    c->AddState(std::move(idle));

    engine::AnimatorState out;
    out.name = "Out";
    out.length = UIBasePageAnimation::OUT_SECONDS;
    out.next = "Closed";
    out.clip = [](engine::Animator& a, float t) {
        const float k = Ease::Interpolate(t, Type::QuadIn);
        // Halfway through, QuadIn gives k = 0.25, so the scale is 0.9625 and the alpha 0.75.
        Pose(a, 1 - (1 - UIBasePageAnimation::HIDDEN_SCALE) * k, 1 - k);
    };
    UIPageAnimEventTrigger::AttachTo(c->AddState(std::move(out)));

    c->AddAnyStateTransition("Open", "In", true);
    // Starting from any state lets a page close while "In" is still playing.
    c->AddAnyStateTransition("Close", "Out");
    c->SetDefaultState("Closed");
    return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> UIBasePageAnimation::Controller() {
    static const std::shared_ptr<const engine::AnimatorController> controller = Build();
    return controller;
}

engine::Animator* UIBasePageAnimation::AddTo(engine::GameObject* page) {
    auto* group = page->RequireComponent<engine::ui::CanvasGroup>();
    group->SetAlpha(0);
    auto* animator = page->AddComponent<engine::Animator>(Controller());
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    return animator;
}

}  // namespace Vantor
