// FrameTaskRoutine: a step-wise routine for the frame-task manager. Unlike an engine::Task,
// which runs itself, a routine is advanced one step at a time by whoever holds it, so it can
// be paused between steps and resumed later where it stopped.
//
//   FrameTaskRoutine Blink() {
//       for (;;) { Toggle(); co_yield engine::Seconds{0.5f}; }
//   }
//
// Each co_yield names what to wait for before the next step: NextFrame, EndOfFrame,
// FixedStep, Seconds, RealSeconds, Until or an engine TaskHandle. Yielding another routine
// runs it inside this one until it ends.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/FrameTask.h"

namespace Brenvale {

// What a routine waits for between two steps.
using FrameTaskWait =
    std::variant<engine::NextFrame, engine::EndOfFrame, engine::FixedStep, engine::Seconds,
                 engine::RealSeconds, engine::Until, engine::TaskHandle>;

// A resumable, move-only generator of waits.
class FrameTaskRoutine {
public:
    struct promise_type {
        std::optional<FrameTaskWait> current;
        std::coroutine_handle<promise_type> nested;
        std::exception_ptr error;

        ~promise_type() {
            if (nested) nested.destroy();
        }
        FrameTaskRoutine get_return_object() {
            return FrameTaskRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(FrameTaskWait wait) {
            current = std::move(wait);
            return {};
        }
        std::suspend_always yield_value(FrameTaskRoutine routine) {
            if (nested) nested.destroy();
            nested = routine.Release();
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    FrameTaskRoutine() = default;
    FrameTaskRoutine(FrameTaskRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    FrameTaskRoutine& operator=(FrameTaskRoutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    FrameTaskRoutine(const FrameTaskRoutine&) = delete;
    FrameTaskRoutine& operator=(const FrameTaskRoutine&) = delete;
    ~FrameTaskRoutine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Runs the routine to its next wait: true when it yielded one (see Current), false once it
    // has ended. An exception thrown by the routine comes out of here.
    bool MoveNext() { return Step(handle_); }
    // The wait of the last step; valid after MoveNext returned true.
    const FrameTaskWait& Current() const { return CurrentOf(handle_); }

private:
    explicit FrameTaskRoutine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    static bool Step(Handle h) {
        if (!h) return false;
        auto& p = h.promise();
        for (;;) {
            if (p.nested) {
                if (Step(p.nested)) return true;
                p.nested.destroy();
                p.nested = {};
            }
            if (h.done()) return false;
            p.current.reset();
            h.resume();
            if (p.error) std::rethrow_exception(std::exchange(p.error, {}));
            if (h.done()) return false;
            if (!p.nested) return true;
            // It yielded a routine: run that one's first step.
        }
    }
    static const FrameTaskWait& CurrentOf(Handle h) {
        auto& p = h.promise();
        return p.nested ? CurrentOf(p.nested) : *p.current;
    }

    Handle handle_;
};

}  // namespace Brenvale
