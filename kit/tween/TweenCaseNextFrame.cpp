#include "kit/tween/TweenCaseNextFrame.h"

#include <limits>

#include "kit/tween/TweenEngine.h"

namespace Vantor {

TweenCaseNextFrame::TweenCaseNextFrame(int framesOffset) : framesOffset_(framesOffset) {
    // It never finishes by time; only the frame count completes it.
    delay = std::numeric_limits<float>::max();
    checksTarget = false;
}

TweenCasePtr TweenCaseNextFrame::StartTween() {
    // The counter is read when the case starts: from inside a step of the same list it has
    // already been advanced for that step, so offset 1 then means the step after.
    if (activeId < 0 && !isKilling && Engine()) {
        targetFrame_ = Engine()->FrameCounter(tweenType) + framesOffset_;
    }
    return TweenCase::StartTween();
}

void TweenCaseNextFrame::Invoke() {
    if (Engine() && Engine()->FrameCounter(tweenType) >= targetFrame_) Complete();
}

}  // namespace Vantor
