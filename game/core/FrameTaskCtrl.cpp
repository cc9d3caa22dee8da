/*
 * Steps a routine from a wrapper task that runs on an owner component. The state lives on a
 * separate scene object, and the wrapper reads it again after each wait; Pause and Stop therefore
 * only change that state, and the wrapper leaves its loop by itself. Start makes a new wrapper
 * when none is running, and since the routine is a member, it resumes at the step it had reached.
 */
#include "game/core/FrameTaskCtrl.h"

#include <exception>

#include "engine/core/FrameTaskScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Brenvale {

FrameTaskCtrl::FrameTaskCtrl(engine::Component* owner, FrameTaskRoutine routine,
                             engine::GameObject* stateParent)
    : mono_(owner), routine_(std::move(routine)) {
    engine::GameObject* object = engine::GameObject::Create("FrameTaskItem", stateParent);
    item_ = object->AddComponent<FrameTaskItem>();
    // The counter is shared by all tasks and raised after use, so the first task after ResetIds
    // gets 0.
    ID = _id++;
}

FrameTaskCtrl::~FrameTaskCtrl() {
    StopWrapper();
}

FrameTaskState FrameTaskCtrl::State() const {
    // The state object goes with its scene; a task without one can no longer run.
    return item_ ? item_->State : FrameTaskState::STOP;
}

void FrameTaskCtrl::SetState(FrameTaskState state) {
    if (item_) item_->State = state;
}

void FrameTaskCtrl::Start() {
    if (!item_) {
        engine::Log::Error("FrameTaskCtrl {}: its state object is gone; the task cannot start", ID);
        return;
    }
    // RUNNING must be set before the wrapper is made: with PASUED or STOP still in place, Body
    // would skip both loops and end without a step.
    SetState(FrameTaskState::RUNNING);
    // A wrapper from before a pause may still wait out its last step; it sees RUNNING and
    // goes on. A second wrapper would step the routine twice.
    if (wrapper_.Running()) return;
    if (!mono_) {
        engine::Log::Error("FrameTaskCtrl {}: the component that runs it is gone", ID);
        SetState(FrameTaskState::STOP);
        return;
    }
    wrapper_ = mono_->StartFrameTask(Body());
}

void FrameTaskCtrl::Pause() {
    SetState(FrameTaskState::PASUED);
}

void FrameTaskCtrl::Stop() {
    SetState(FrameTaskState::STOP);
}

void FrameTaskCtrl::Continue() {
    SetState(FrameTaskState::RUNNING);
}

void FrameTaskCtrl::ResetStart() {
    // Clearing the old wrapper first is what makes Start create a new one; otherwise it would
    // return early and the old wait would run on.
    StopWrapper();
    Start();
}

void FrameTaskCtrl::ResetData() {
    ID = _id++;
}

void FrameTaskCtrl::StopWrapper() {
    if (wrapper_.Running()) engine::FrameTaskScheduler::Get().Stop(wrapper_);
    wrapper_ = {};
}

engine::Task FrameTaskCtrl::Body() {
    while (State() == FrameTaskState::WAITTING) co_await engine::NextFrame{};
    while (State() == FrameTaskState::RUNNING) {
        bool yielded = false;
        try {
            // An empty routine yields false here, and an exception leaves `yielded` false, so both
            // end in STOP just like a routine that has finished.
            yielded = routine_ && routine_.MoveNext();
        } catch (const std::exception& e) {
            engine::Log::Exception(
                fmt::format("Frame task {} ended by an exception: {}", ID, e.what()));
        } catch (...) {
            engine::Log::Exception(fmt::format("Frame task {} ended by an exception", ID));
        }
        if (!yielded) {
            SetState(FrameTaskState::STOP);
            break;
        }
        // A copy in this frame: the engine keeps a pointer to an Until predicate while waiting.
        FrameTaskWait wait = routine_.Current();
        // The cases follow the order of the types in FrameTaskWait, so 3 is Seconds and 6 is a
        // TaskHandle. A type added there needs its own case, or it would wait just one frame.
        switch (wait.index()) {
            case 0:
                co_await std::get<0>(wait);
                break;
            case 1:
                co_await std::get<1>(wait);
                break;
            case 2:
                co_await std::get<2>(wait);
                break;
            case 3:
                co_await std::get<3>(wait);
                break;
            case 4:
                co_await std::get<4>(wait);
                break;
            case 5:
                co_await std::get<5>(wait);
                break;
            case 6:
                co_await std::get<6>(wait);
                break;
            default:
                co_await engine::NextFrame{};
                break;
        }
    }
}

}  // namespace Brenvale
