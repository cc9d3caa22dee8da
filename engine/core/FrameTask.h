// Frame tasks: C++20 coroutines run on a component, the engine's timed sequences.
//
//   Task Bounce() { co_await Seconds{0.1f}; ...; co_await NextFrame{}; co_await Other(); }
//   component->StartFrameTask(Bounce());
//
// Sections: Task (the coroutine type) - awaitables - TaskHandle - scheduler hooks.
// A task starts at once and runs to its first wait. `co_await task` runs a nested task in
// the same frame task and continues when it ends; `co_await handle` waits for another,
// independent frame task to end. Stopping a frame task destroys its whole chain of nested
// coroutines; a task that stops itself runs on to its next wait and ends there.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class FrameTaskScheduler;
struct TaskRecord;

// The coroutine type of every frame task.
class Task {
public:
    struct promise_type {
        TaskRecord* record = nullptr;
        std::coroutine_handle<> parent;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Coroutine frames come from a pool (TaskFramePool.h): a swipe starts several nested
        // tasks, and steady frames allocate nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Nested wait: runs this task inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return {handle_}; }
    Awaiter operator co_await() && noexcept { return {handle_}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended task waits for.
enum class WaitKind : std::uint8_t {
    None,
    NextFrame,    // resumes after Update of the next frame
    Seconds,      // scaled time, checked after Update
    RealSeconds,  // unscaled time, checked after Update
    EndOfFrame,   // after rendering
    FixedStep,    // after the next physics step
    Until,        // predicate checked after Update each frame
    Task,         // another frame task has ended (checked after Update)
};

namespace detail {
// Parks the awaiting task's record on a wait; returns false when the task must not suspend.
bool Park(Task::Handle h, WaitKind kind, double until, std::function<bool()>* predicate,
          std::uint64_t otherId);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h) { return detail::Park(h, WaitKind::NextFrame, 0, nullptr, 0); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h) { return detail::Park(h, WaitKind::EndOfFrame, 0, nullptr, 0); }
    void await_resume() const noexcept {}
};

struct FixedStep {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h) { return detail::Park(h, WaitKind::FixedStep, 0, nullptr, 0); }
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (stops while the time scale is 0).
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled time.
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

// Waits until the predicate is true; it is checked once per frame after Update.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    bool await_suspend(Task::Handle h) { return detail::Park(h, WaitKind::Until, 0, &predicate, 0); }
    void await_resume() const noexcept {}
};

// Names one running frame task; tests false once it has ended or been stopped.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t Id() const { return id_; }
    bool Running() const;
    explicit operator bool() const { return Running(); }
    bool operator==(const TaskHandle&) const = default;

    // Waits for the task to end.
    struct Awaiter {
        std::uint64_t id;
        bool await_ready() const { return !TaskHandle(id).Running(); }
        bool await_suspend(Task::Handle h) { return detail::Park(h, WaitKind::Task, 0, nullptr, id); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return {id_}; }

private:
    std::uint64_t id_ = 0;
};

}  // namespace engine
