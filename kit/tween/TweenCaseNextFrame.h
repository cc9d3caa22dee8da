// TweenCaseNextFrame: completes itself once its list has taken `framesOffset` more steps than
// when it was started, and then calls its completion callback (the engine's NextFrame).
#pragma once

#include <cstdint>

#include "kit/tween/TweenCase.h"

namespace Vantor {

class TweenCaseNextFrame : public TweenCase {
public:
    explicit TweenCaseNextFrame(int framesOffset);

    TweenCasePtr StartTween() override;
    bool Validate() override { return true; }
    void Invoke() override;
    void DefaultComplete() override {}

    int FramesOffset() const { return framesOffset_; }
    std::int64_t TargetFrame() const { return targetFrame_; }

private:
    int framesOffset_;
    std::int64_t targetFrame_ = 0;
};

}  // namespace Vantor
