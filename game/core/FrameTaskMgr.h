// FrameTaskMgr: runs routines as frame tasks under integer ids, so that callers can pause,
// continue, restart and stop them by id. Registered tasks and their state objects live until
// they are removed by id (or as long as the manager, a scene-surviving singleton); one-off
// and removed tasks are dropped once they end.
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
    // Room for the ended tasks of a busy moment (a level's end stops every walk at once).
    FrameTaskMgr() { once_.reserve(32); }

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
    // Stops the task and gives up its id: it is dropped with its state object once its wrapper
    // has ended, as a one-off task is. A caller that registers a new task for each use (a
    // pooled object taken again) removes the old one, or every use would leave one behind.
    void RemoveExecute(std::int32_t id);
    // The registered task, or nullptr after logging the unknown id.
    FrameTaskCtrl* GetCtrl(std::int32_t id);

    // One-off and removed tasks that have not yet been dropped.
    std::size_t OnceCount() const { return once_.size(); }
    // Tasks reachable by id.
    std::size_t RegisteredCount() const { return _ctrlDic.size(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::map<std::int32_t, std::unique_ptr<FrameTaskCtrl>> _ctrlDic;
    // Tasks nobody can reach by id, kept until their wrappers have ended (a wrapper may be the
    // caller, so nothing is destroyed under it).
    std::vector<std::unique_ptr<FrameTaskCtrl>> once_;
};

}  // namespace Brenvale
