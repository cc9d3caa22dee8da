// TweenManager: the kit's tween instance (pages, ads canvases, audio cases), a kit singleton
// started by the kit bootstrap with Init(300, 30, 0, true). Independent of the game's Tween.
#pragma once

#include "kit/core/Singleton.h"
#include "kit/tween/TweenDriver.h"

namespace Vantor {

class TweenManager final : public Singleton<TweenManager, TweenDriver<TweenManager>> {
public:
    // Creates the driver (if needed) and allocates the three lists.
    static void Init(int updateCapacity, int physicsCapacity, int lateCapacity, bool systemLogs);
};

}  // namespace Vantor
