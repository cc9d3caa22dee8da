/*
 * Drives a page through opening and closing, blocking its input while an animation runs. OnOpen
 * and OnClose each subscribe a handler to the shared animation event and then set a trigger; the
 * handler finishes the job once the right state has ended. Without an animator there is no event
 * to wait for, so OnClose deactivates the page and its background at once. The background taken in
 * OnOpen is kept in popUpBg for the closing steps.
 */
#include "kit/pages/UIBasePage.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "kit/core/TimeManager.h"
#include "kit/pages/UIManager.h"
#include "kit/pages/UIPageAnimEventTrigger.h"
#include "kit/tween/TweenUIExtensions.h"

namespace Vantor {
namespace {
// Handler slots of a page on the shared animation event.
constexpr int kOpenDone = 0;
// Opening and closing use separate slots, so removing one handler leaves the other in place.
constexpr int kCloseDone = 1;
constexpr float kBgAlpha = 0.5f;
constexpr float kBgFade = 0.5f;
}  // namespace

const int UIBasePage::AnimParamOpen = engine::Animator::StringToHash("Open");
const int UIBasePage::AnimParamClose = engine::Animator::StringToHash("Close");

engine::Animator* UIBasePage::Animator() {
    // A failed lookup is not remembered, so a page without an animator searches again on each
    // call.
    if (!animator_) animator_ = GetComponent<engine::Animator>();
    return animator_.Get();
}

engine::ui::CanvasGroup* UIBasePage::CanvasGroup() {
    if (!canvasGroup_) canvasGroup_ = GetComponent<engine::ui::CanvasGroup>();
    return canvasGroup_.Get();
}

// Must run before code that reads animator_ or canvasGroup_ directly, as OnOpen and OnClose do.
void UIBasePage::Fetch() {
    Animator();
    CanvasGroup();
}

void UIBasePage::OnOpen() {
    if (IsPopUp) {
        popUpBg = UIManager::GetPopUpBg();
        if (engine::ui::CanvasGroup* bg = popUpBg.Get()) {
            // Directly beneath the page among the root canvas's children, wherever the pool
            // left it (a reused background may sit below the page already).
            engine::GameObject* bgObject = bg->GetGameObject();
            const int pageIndex = GetGameObject()->SiblingIndex();
            // Sibling indices can only be compared under the same parent.
            if (bgObject->Parent() == GetGameObject()->Parent()) {
                const int bgIndex = bgObject->SiblingIndex();
                // With the page at 5 and the background at 2, taking the background out shifts the
                // page to 4, so index 4 puts it just beneath. With the background at 7, index 5
                // pushes the page up to 6.
                bgObject->SetSiblingIndex(bgIndex < pageIndex ? pageIndex - 1 : pageIndex);
            }
            // A reused background may still carry the alpha of its last use.
            bg->SetAlpha(0);
            Vantor::FadeTo(bg, kBgAlpha, kBgFade, true, TweenType::Frame);
        }
    }
    Fetch();
    engine::Animator* animator = animator_.Get();
    if (!animator) return;  // already active, keeps its input state
    if (engine::ui::CanvasGroup* group = canvasGroup_.Get()) group->SetBlocksRaycasts(false);
    animator->SetEnabled(true);
    // Subscribing before the trigger is set means the handler is in place when the state ends.
    UIPageAnimEventTrigger::Subscribe(
        this, kOpenDone, [this](const engine::AnimatorStateInfo& s) { OnOpenDone(s); });
    animator->SetTrigger(AnimParamOpen);
}

void UIBasePage::OnOpenDone(const engine::AnimatorStateInfo& state) {
    engine::Log::Info("OnOpenDone");
    // The event is shared, so the end of "Out" can arrive here too; the subscription is kept until
    // "In" ends.
    if (state.name != "In") return;
    UIPageAnimEventTrigger::Unsubscribe(this, kOpenDone);
    if (engine::ui::CanvasGroup* group = canvasGroup_.Get()) group->SetBlocksRaycasts(true);
}

void UIBasePage::OnClose() {
    Fetch();
    // Undoes any pause a page may have set.
    engine::Time::SetTimeScale(TimeManager::TimeScale);
    engine::Animator* animator = animator_.Get();
    if (animator) {
        if (engine::ui::CanvasGroup* group = canvasGroup_.Get()) group->SetBlocksRaycasts(false);
        animator->SetEnabled(true);
        UIPageAnimEventTrigger::Subscribe(
            this, kCloseDone, [this](const engine::AnimatorStateInfo& s) { OnCloseDone(s); });
        animator->SetTrigger(AnimParamClose);
    } else {
        GetGameObject()->SetActive(false);
    }
    if (engine::ui::CanvasGroup* bg = popUpBg.Get()) {
        Vantor::FadeTo(bg, 0, kBgFade, true, TweenType::Frame);
        // No OnCloseDone will follow without an animator, so the background is switched off here.
        if (!animator) bg->GetGameObject()->SetActive(false);
    }
}

void UIBasePage::OnCloseDone(const engine::AnimatorStateInfo& state) {
    if (state.name != "Out") return;
    UIPageAnimEventTrigger::Unsubscribe(this, kCloseDone);
    GetGameObject()->SetActive(false);
    if (engine::ui::CanvasGroup* bg = popUpBg.Get(); bg && IsPopUp)
        bg->GetGameObject()->SetActive(false);
}

void UIBasePage::OnDestroy() {
    UIPageAnimEventTrigger::UnsubscribeAll(this);
}

}  // namespace Vantor
