// UIBasePage: base of every page (a full-screen or pop-up screen under the root canvas).
// OnOpen plays the animator trigger "Open" and OnClose the trigger "Close"; while either runs
// the page's canvas group lets pointers through (its controls take no input), until the
// animator leaves the state "In" (input back) or "Out" (page deactivated). A pop-up also gets
// a dimming background from the page manager, faded in beneath it. Pages without an animator
// open and close by plain activation. Derived pages override OnOpen / OnClose and call the
// base first.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class CanvasGroup;
}

namespace Vantor {

class UIBasePage : public engine::Component {
public:
    // Editor-set: the page gets its own sorting order above the root canvas and a dimming
    // background.
    bool IsPopUp = false;
    // The background taken by the last OnOpen (pop-ups only); kept after closing.
    engine::Ref<engine::ui::CanvasGroup> popUpBg;

    // Animator parameter ids of the triggers "Open" and "Close".
    static const int AnimParamOpen;
    static const int AnimParamClose;

    // The page's own animator and canvas group, looked up on its object when first needed.
    engine::Animator* Animator();
    engine::ui::CanvasGroup* CanvasGroup();

    virtual void OnOpen();
    virtual void OnClose();

    // Reactions to onDoneAnimation while subscribed.
    void OnOpenDone(const engine::AnimatorStateInfo& state);
    void OnCloseDone(const engine::AnimatorStateInfo& state);

protected:
    // Leaves the shared animation event, so no handler outlives its page.
    void OnDestroy() override;

private:
    void Fetch();
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup_;
};

}  // namespace Vantor
