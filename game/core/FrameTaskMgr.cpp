/*
 * Owns the frame tasks and moves them between two stores: a map for those reachable by id, and a
 * list for those that only have to finish. Execute fills the map, ExecuteOnce fills the list, and
 * RemoveExecute moves a task from the first to the second. Update clears ended tasks from the list
 * only, so a finished task in the map stays and can still be looked up.
 */
#include "game/core/FrameTaskMgr.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Brenvale {

std::int32_t FrameTaskMgr::Execute(FrameTaskRoutine routine, bool autoStart) {
    // State objects hang under the manager so they live exactly as long as the registry.
    auto ctrl = std::make_unique<FrameTaskCtrl>(this, std::move(routine), GetGameObject());
    FrameTaskCtrl* raw = ctrl.get();
    const std::int32_t id = raw->ID;
    // Stored before it starts, so the id can already be found when the routine takes its first
    // step.
    _ctrlDic[id] = std::move(ctrl);
    if (autoStart) raw->Start();
    return id;
}

void FrameTaskMgr::ExecuteOnce(FrameTaskRoutine routine) {
    auto ctrl = std::make_unique<FrameTaskCtrl>(this, std::move(routine), GetGameObject());
    // The pointer is to the task itself and not to its slot in the list, so it stays valid if the
    // list grows.
    FrameTaskCtrl* raw = ctrl.get();
    once_.push_back(std::move(ctrl));
    raw->Start();
}

FrameTaskCtrl* FrameTaskMgr::GetCtrl(std::int32_t id) {
    const auto it = _ctrlDic.find(id);
    if (it == _ctrlDic.end()) {
        engine::Log::Error(fmt::format("当前id不存在,id:{}", id));
        return nullptr;
    }
    return it->second.get();
}

void FrameTaskMgr::StartExecute(std::int32_t id) {
    if (FrameTaskCtrl* ctrl = GetCtrl(id)) ctrl->Start();
}

void FrameTaskMgr::PauseExecute(std::int32_t id) {
    if (FrameTaskCtrl* ctrl = GetCtrl(id)) ctrl->Pause();
}

void FrameTaskMgr::StopExecute(std::int32_t id) {
    if (FrameTaskCtrl* ctrl = GetCtrl(id)) ctrl->Stop();
}

void FrameTaskMgr::RestartExecute(std::int32_t id) {
    if (FrameTaskCtrl* ctrl = GetCtrl(id)) ctrl->ResetStart();
}

void FrameTaskMgr::RemoveExecute(std::int32_t id) {
    const auto it = _ctrlDic.find(id);
    if (it == _ctrlDic.end()) {
        engine::Log::Error(fmt::format("当前id不存在,id:{}", id));
        return;
    }
    it->second->Stop();
    // The task has to be moved out before the erase, which destroys the map entry and would take
    // the task with it.
    once_.push_back(std::move(it->second));
    _ctrlDic.erase(it);
}

void FrameTaskMgr::Update() {
    // Nobody can reach a one-off task by id, so once it has ended it is dropped with its object.
    std::erase_if(once_, [](const std::unique_ptr<FrameTaskCtrl>& ctrl) {
        // Both conditions matter: a paused task has no wrapper but is kept, and a stopped one may
        // still be waiting out its last step.
        if (ctrl->State() != FrameTaskState::STOP || ctrl->WrapperRunning()) return false;
        if (FrameTaskItem* item = ctrl->Item()) {
            item->GetGameObject()->GetScene().Destroy(item->GetGameObject());
        }
        return true;
    });
}

void FrameTaskMgr::OnDestroy() {
    StopAllFrameTasks();
    // Destroying each task also stops its wrapper if that is still running.
    once_.clear();
    _ctrlDic.clear();
}

}  // namespace Brenvale
