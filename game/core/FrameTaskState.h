// FrameTaskState: where a managed frame task stands (names as the kit has always spelt them).
#pragma once

#include <cstdint>

namespace Brenvale {

enum class FrameTaskState : std::int32_t { WAITTING = 0, RUNNING = 1, PASUED = 2, STOP = 3 };

}  // namespace Brenvale
