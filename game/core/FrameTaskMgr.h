// FrameTaskMgr: runs routines as frame tasks under integer ids, so that callers can pause,
// continue, restart and stop them by id. Registered tasks and their state objects live as long
// as the manager (a scene-surviving singleton); one-off tasks are dropped once they end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/core/FrameTaskCtrl.h"
#include "game/core/FrameTaskRoutine.h"
#include "game/core/MonoSingleton.h"

namespace Brenvale {

class FrameTaskMgr : public MonoSingleton<FrameTaskMgr> {
public:
    // Registers the routine under a new id and, when autoStart, starts it; returns the id.
    std::int32_t Execute(FrameTaskRoutine routine, bool autoStart = true);
    // Starts the routine without registering it.
    void ExecuteOnce(FrameTaskRoutine routine);

    // By id; an id that is not registered is logged and ignored.
    void StartExecute(std::int32_t id);
    void PauseExecute(std::int32_t id);
    void StopExecute(std::int32_t id);
    // Ends the running wrapper and starts again; the routine goes on where it is.
    void RestartExecute(std::int32_t id);
    // The registered task, or nullptr after logging the unknown id.
    FrameTaskCtrl* GetCtrl(std::int32_t id);

    // One-off tasks that have not yet been dropped.
    std::size_t OnceCount() const { return once_.size(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::map<std::int32_t, std::unique_ptr<FrameTaskCtrl>> _ctrlDic;
    std::vector<std::unique_ptr<FrameTaskCtrl>> once_;
};

}  // namespace Brenvale
