// FrameTaskCtrl: one managed frame task: a routine, the component that runs it, its state
// object and an id. Pausing lets the running step finish and keeps the routine where it is;
// starting again continues it from the next step (nothing is rewound).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "game/core/FrameTaskItem.h"
#include "game/core/FrameTaskRoutine.h"
#include "game/core/FrameTaskState.h"

namespace Brenvale {

class FrameTaskCtrl {
public:
    // Creates the task's state object (a new object named "FrameTaskItem", under `stateParent`
    // when given) in state WAITTING and takes the next id.
    FrameTaskCtrl(engine::Component* owner, FrameTaskRoutine routine,
                  engine::GameObject* stateParent = nullptr);
    ~FrameTaskCtrl();
    FrameTaskCtrl(const FrameTaskCtrl&) = delete;
    FrameTaskCtrl& operator=(const FrameTaskCtrl&) = delete;

    std::int32_t ID = 0;

    // RUNNING, and a wrapper task on the owner that steps the routine (unless one is still
    // running: it simply carries on, so the routine is never stepped twice per wait).
    void Start();
    // PASUED: the wrapper ends after the current wait; the routine keeps its position.
    void Pause();
    // STOP: the wrapper ends after the current wait.
    void Stop();
    // RUNNING again, without starting a wrapper.
    void Continue();
    // Ends the running wrapper at once, then Start: the routine goes on from where it is.
    void ResetStart();
    // Takes a new id from the counter.
    void ResetData();

    FrameTaskState State() const;
    bool WrapperRunning() const { return wrapper_.Running(); }
    FrameTaskItem* Item() const { return item_.Get(); }

    // The next id handed out; a new run starts at 0 (tests).
    static void ResetIds() { _id = 0; }

private:
    void SetState(FrameTaskState state);
    engine::Task Body();
    void StopWrapper();

    static inline std::int32_t _id = 0;

    engine::Ref<FrameTaskItem> item_;
    engine::Ref<engine::Component> mono_;
    FrameTaskRoutine routine_;
    engine::TaskHandle wrapper_;
};

}  // namespace Brenvale
