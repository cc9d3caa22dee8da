// FrameTaskItem: the scene-visible state of one managed frame task (one object per task).
#pragma once

#include "engine/core/Component.h"
#include "game/core/FrameTaskState.h"

namespace Brenvale {

class FrameTaskItem : public engine::Component {
public:
    FrameTaskState State = FrameTaskState::WAITTING;
};

}  // namespace Brenvale
