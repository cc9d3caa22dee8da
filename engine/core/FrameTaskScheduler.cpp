/*
 * Runs coroutines in slices, with one reusable TaskRecord for each started task. An await parks
 * the record with its kind of wait; a later resume pass finds it due, and Run continues the
 * innermost coroutine until it parks again or the whole chain ends. Finish then destroys the
 * frames and raises the generation, so old handles test false. Compact hands the freed slots back
 * at the end of a pass.
 */
#include "engine/core/FrameTaskScheduler.h"

#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// ---- coroutine plumbing -------------------------------------------------------------

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // A nested task that ends normally passes control straight to its parent, within the same
    // resume. After a stop request, or at the root, the record is marked done instead and control
    // returns to Run, whose Finish tears down the whole chain.
    if (p.parent && p.record && !p.record->stopRequested) {
        p.record->current = p.parent;
        return p.parent;
    }
    if (p.record) p.record->done = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Frame task ended by an exception: ") + e.what());
    } catch (...) {
        Log::Exception("Frame task ended by an unknown exception");
    }
    // Makes the final suspend end the whole chain; without it the parent would carry on as if the
    // nested task had succeeded.
    if (record) record->stopRequested = true;
}

std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept {
    auto& pp = parent.promise();
    auto& cp = child.promise();
    // The child shares the parent's record, so a wait inside it parks the whole frame task.
    // Returning the child's handle starts it at once, without a pass in between.
    cp.record = pp.record;
    cp.parent = parent;
    if (pp.record) pp.record->current = child;
    return child;
}

namespace detail {
bool Park(Task::Handle h, WaitKind kind, double until, std::function<bool()>* predicate,
          std::uint64_t otherId) {
    TaskRecord* record = h.promise().record;
    if (!UNPARK_ASSERT(record,
                       "a frame task waited without being started; start it with StartFrameTask or "
                       "co_await it from a started task")) {
        // False means the coroutine does not suspend: it runs on past the wait.
        return false;
    }
    return FrameTaskScheduler::Get().Park(record, h, kind, until, predicate, otherId);
}
}  // namespace detail

bool Seconds::await_suspend(Task::Handle h) {
    // The deadline is fixed when the wait begins: 0.1 s awaited at 2.0 is due at the first check
    // at or after 2.1. A wait of 0 begun during Update can end in that same frame, unlike
    // NextFrame.
    return detail::Park(h, WaitKind::Seconds, Time::TimeSinceStart() + seconds, nullptr, 0);
}

bool RealSeconds::await_suspend(Task::Handle h) {
    return detail::Park(h, WaitKind::RealSeconds, Time::UnscaledTime() + seconds, nullptr, 0);
}

bool TaskHandle::Running() const { return FrameTaskScheduler::Get().IsRunning(id_); }

// ---- scheduler ------------------------------------------------------------------------

FrameTaskScheduler& FrameTaskScheduler::Get() {
    static FrameTaskScheduler scheduler;
    return scheduler;
}

// Prefers a freed slot over growing. The generation is left as it is, so handles from the slot's
// former use still do not match. Records are held by pointer because promises and Run keep their
// addresses while slots_ may grow.
TaskRecord* FrameTaskScheduler::Allocate() {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TaskRecord>());
        slots_.back()->slot = slot;
    }
    TaskRecord& r = *slots_[slot];
    r.inUse = true;
    r.running = r.stopRequested = r.done = false;
    r.wait = WaitKind::None;
    r.predicate = nullptr;
    active_.push_back(slot);
    return &r;
}

TaskHandle FrameTaskScheduler::Start(Component* owner, Task task) {
    if (!task) return {};
    // On refusal the coroutine still belongs to `task`, whose destructor frees it unrun.
    if (!owner || !owner->GetGameObject() || !owner->GetGameObject()->ActiveInHierarchy()) {
        Log::Error("Frame task could not be started because the game object '{}' is inactive",
                   owner && owner->GetGameObject() ? owner->GetGameObject()->Name() : "<none>");
        return {};
    }
    TaskRecord* r = Allocate();
    r->owner = owner;
    r->root = task.Release();
    r->root.promise().record = r;
    r->current = r->root;
    // The handle is taken before Run, because a task that ends without waiting is finished there
    // and its record moves to the next generation. The caller then gets a handle that already
    // tests false.
    const TaskHandle handle(r->Id());
    Run(*r);
    return handle;
}

void FrameTaskScheduler::Run(TaskRecord& r) {
    // While this is set, Stop and StopAll only leave a request, since destroying a coroutine that
    // is executing is undefined behaviour. The request is honoured below, once resume has
    // returned.
    r.running = true;
    r.wait = WaitKind::None;
    r.current.resume();
    r.running = false;
    if (r.done || r.stopRequested) Finish(r);
}

void FrameTaskScheduler::Finish(TaskRecord& r) {
    if (!r.inUse) return;
    // The record is cleared before the frames are destroyed: destructors of the task's locals may
    // call back into the scheduler and must find this task already gone.
    r.inUse = false;
    auto root = std::exchange(r.root, {});
    r.current = {};
    r.owner = nullptr;
    r.predicate = nullptr;
    ++r.generation;
    needsCompact_ = true;  // the slot is reused only once it has left the active list
    // Destroying the root frame destroys the nested tasks it is waiting on.
    if (root) root.destroy();
}

void FrameTaskScheduler::Stop(TaskHandle handle) {
    const auto slot = static_cast<std::uint32_t>(handle.Id() & 0xffffffffu);
    if (!IsRunning(handle.Id())) return;
    TaskRecord& r = *slots_[slot];
    if (r.running) {
        r.stopRequested = true;  // it ends at its next wait
    } else {
        Finish(r);
    }
}

void FrameTaskScheduler::StopAll(const Component* owner) {
    // Walks by index because destructors run by Finish may start tasks and grow active_; Finish
    // itself removes nothing from the list.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        TaskRecord& r = *slots_[active_[i]];
        if (!r.inUse || r.owner != owner) continue;
        if (r.running) {
            r.stopRequested = true;
        } else {
            Finish(r);
        }
    }
}

bool FrameTaskScheduler::IsRunning(std::uint64_t id) const {
    // The low half of an id is the slot, the high half the generation: 0x200000005 means slot 5,
    // generation 2. A reused slot has a higher generation, so the old id fails.
    const auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    if (slot >= slots_.size()) return false;
    const TaskRecord& r = *slots_[slot];
    return r.inUse && r.generation == generation && !r.done && !r.stopRequested;
}

int FrameTaskScheduler::Count(const Component* owner) const {
    int n = 0;
    for (auto slot : active_) {
        const TaskRecord& r = *slots_[slot];
        if (r.inUse && !r.done && !r.stopRequested && (!owner || r.owner == owner)) ++n;
    }
    return n;
}

bool FrameTaskScheduler::Park(TaskRecord* r, std::coroutine_handle<> h, WaitKind kind,
                              double until, std::function<bool()>* predicate,
                              std::uint64_t other) {
    // `h` is the innermost coroutine, the one to resume later. Returning true suspends it and
    // gives control back to Run, which is where a task that asked to stop itself ends.
    r->current = h;
    r->wait = kind;
    r->until = until;
    // Points into the awaiting coroutine's frame, so it is valid only while that coroutine stays
    // suspended.
    r->predicate = predicate;
    r->other = other;
    r->parkedFrame = Time::FrameCount();
    r->parkedPass = pass_;
    return true;
}

bool FrameTaskScheduler::Ready(const TaskRecord& r) const {
    switch (r.wait) {
        // A task parked during Start or Update of frame 7 is passed over by that frame's check and
        // resumes in frame 8.
        case WaitKind::NextFrame: return r.parkedFrame < Time::FrameCount();
        case WaitKind::Seconds: return Time::TimeSinceStart() >= r.until;
        case WaitKind::RealSeconds: return Time::UnscaledTime() >= r.until;
        case WaitKind::Until: return r.predicate && (*r.predicate)();
        // A task that was stopped counts as ended too, so its waiters are released.
        case WaitKind::Task: return !IsRunning(r.other);
        default: return false;
    }
}

void FrameTaskScheduler::ResumeAfterUpdate() {
    ++pass_;
    // Tasks started during the pass lie beyond n and wait for a later one. The pass number does
    // the same for a wait that began in this pass.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TaskRecord& r = *slots_[active_[i]];
        if (!r.inUse || r.running || r.parkedPass >= pass_) continue;
        switch (r.wait) {
            case WaitKind::EndOfFrame:
            case WaitKind::FixedStep:
            case WaitKind::None: continue;
            default: break;
        }
        // Tasks run in the order of active_. A waiter placed after the task it waits for can
        // resume in the pass in which that task ends; one placed before it resumes a frame later.
        if (Ready(r)) Run(r);
    }
    Compact();
}

void FrameTaskScheduler::ResumeAfterFixedStep() {
    ++pass_;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TaskRecord& r = *slots_[active_[i]];
        // Each fixed step is a pass of its own, so a task looping on FixedStep advances once per
        // step, even with several steps in a frame.
        if (r.inUse && !r.running && r.wait == WaitKind::FixedStep && r.parkedPass < pass_) Run(r);
    }
    Compact();
}

void FrameTaskScheduler::ResumeEndOfFrame() {
    ++pass_;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TaskRecord& r = *slots_[active_[i]];
        // A task that awaits EndOfFrame again here is parked in this pass and resumes at the end
        // of the next frame.
        if (r.inUse && !r.running && r.wait == WaitKind::EndOfFrame && r.parkedPass < pass_) Run(r);
    }
    Compact();
}

void FrameTaskScheduler::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // A slot becomes free as it leaves the active list. Freed earlier, it could be allocated again
    // and listed twice, and its new task would be visited twice in a pass.
    std::erase_if(active_, [this](std::uint32_t slot) {
        if (slots_[slot]->inUse) return false;
        free_.push_back(slot);
        return true;
    });
}

void FrameTaskScheduler::Reserve(std::size_t records) {
    if (slots_.size() >= records) return;
    const std::size_t first = slots_.size();
    slots_.reserve(records);
    free_.reserve(records);
    active_.reserve(records);
    for (std::size_t slot = first; slot < records; ++slot) {
        slots_.push_back(std::make_unique<TaskRecord>());
        slots_.back()->slot = static_cast<std::uint32_t>(slot);
    }
    // Taken from the back: the lowest new slot first, as growing one by one would.
    free_.insert(free_.begin(), records - first, 0);
    for (std::size_t i = 0; i < records - first; ++i) {
        free_[i] = static_cast<std::uint32_t>(records - 1 - i);
    }
}

void FrameTaskScheduler::Clear() {
    for (std::size_t i = 0; i < active_.size(); ++i) {
        TaskRecord& r = *slots_[active_[i]];
        // A task that is executing, such as one that calls Clear itself, is left in place and runs
        // on.
        if (r.inUse && !r.running) Finish(r);
    }
    Compact();
}

}  // namespace engine
