// TweenCaseDefault: a case without a target - always valid, does nothing per step. With a
// completion callback it is the engine's delayed call.
#pragma once

#include "kit/tween/TweenCase.h"

namespace Vantor {

class TweenCaseDefault : public TweenCase {
public:
    TweenCaseDefault() { checksTarget = false; }

    bool Validate() override { return true; }
    void Invoke() override {}
    void DefaultComplete() override {}
};

}  // namespace Vantor
