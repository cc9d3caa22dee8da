// FrameTaskScheduler: runs the frame tasks of every component. The frame loop calls the
// resume passes at their points of the frame; components start and stop tasks through it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameTask.h"

namespace engine {

struct TaskRecord {
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
    Component* owner = nullptr;
    Task::Handle root;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()>* predicate = nullptr;
    std::uint64_t other = 0;
    std::uint64_t parkedFrame = 0;
    std::uint64_t parkedPass = 0;

    std::uint64_t Id() const { return (static_cast<std::uint64_t>(generation) << 32) | slot; }
};

class FrameTaskScheduler {
public:
    static FrameTaskScheduler& Get();

    // Starts the task on owner and runs it to its first wait. Returns an empty handle
    // (with a logged error) when the owner is missing or inactive.
    TaskHandle Start(Component* owner, Task task);
    void Stop(TaskHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(std::uint64_t id) const;
    // Frame tasks running on owner (or on any component when owner is null).
    int Count(const Component* owner = nullptr) const;

    // Resume passes, called by the frame loop.
    void ResumeAfterUpdate();
    void ResumeAfterFixedStep();
    void ResumeEndOfFrame();

    // Stops everything (scene teardown, tests).
    void Clear();
    // Makes records for `records` tasks running at once, so that the busiest moment of play
    // (a level's end starts many) takes no new ones. Free slots are still taken lowest first.
    void Reserve(std::size_t records);

    // Called from the awaitables.
    bool Park(TaskRecord* record, std::coroutine_handle<> h, WaitKind kind, double until,
              std::function<bool()>* predicate, std::uint64_t other);

private:
    TaskRecord* Allocate();
    void Run(TaskRecord& record);
    void Finish(TaskRecord& record);
    bool Ready(const TaskRecord& record) const;
    void Compact();

    std::vector<std::unique_ptr<TaskRecord>> slots_{};
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // slots in start order
    std::uint64_t pass_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
