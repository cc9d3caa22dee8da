// Tween: the game's tween instance (template core). Its driver component is added by the
// "Tween" start-up module and survives scene changes; the first one created is the instance.
// Game code (levels, cars, pedestrians, camera, store, tutorial) uses this instance; the kit
// uses TweenManager. The names of the engine are available in Brenvale as well.
#pragma once

#include "engine/core/Ref.h"
#include "kit/tween/Ease.h"
#include "kit/tween/TweenCase.h"
#include "kit/tween/TweenDriver.h"
#include "kit/tween/TweenType.h"

namespace Brenvale {

using Vantor::Ease;
using Vantor::TweenCase;
using Vantor::TweenCasePtr;
using Vantor::TweenPtr;
using Vantor::TweenType;

class Tween final : public Vantor::TweenDriver<Tween> {
public:
    // The registered driver, or nullptr before one is created.
    static Tween* Instance() { return instance_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Tween> instance_;
};

}  // namespace Brenvale
