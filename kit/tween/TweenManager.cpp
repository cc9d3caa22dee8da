/*
 * Calls Instance() first, so that the driver exists before TweenDriver::Init receives the
 * capacities.
 */
#include "kit/tween/TweenManager.h"

namespace Vantor {

void TweenManager::Init(int updateCapacity, int physicsCapacity, int lateCapacity,
                        bool systemLogs) {
    Instance();
    TweenDriver::Init(updateCapacity, physicsCapacity, lateCapacity, systemLogs);
}

}  // namespace Vantor
