// LogQueue: hands every log line, from whichever thread wrote it, to one consumer on the main
// thread (the debug console). Lines wait under a lock until Drain; warnings, errors, asserts
// and exceptions carry the writer's stack trace. At most one queue is open at a time.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

struct LogLine {
    LogType type = LogType::Log;
    std::string message;
    std::string stackTrace;  // empty for plain lines
};

class LogQueue {
public:
    // Opens the queue: Log hands it every line written from now on.
    LogQueue();
    // Closes it; lines not drained are dropped.
    ~LogQueue();
    LogQueue(const LogQueue&) = delete;
    LogQueue& operator=(const LogQueue&) = delete;

    // The open queue, or nullptr.
    static LogQueue* Open();
    // Any thread (what Log::Write calls): queues the line on the open queue, if any, with the
    // caller's stack trace for warnings and worse.
    static void Offer(LogType type, std::string_view message);

    // Any thread: queues one line. Beyond `Capacity` waiting lines the oldest is dropped (a
    // thread that floods the log while the main thread stalls must not eat the memory).
    void Push(LogLine line);
    // Main thread: hands the waiting lines to fn, oldest first.
    void Drain(const std::function<void(const LogLine&)>& fn);
    size_t Waiting() const;

    static constexpr size_t Capacity = 1000;

private:
    mutable std::mutex mutex_;
    std::deque<LogLine> lines_;
    std::atomic<size_t> waiting_{0};  // lets Drain skip the lock when nothing came
};

}  // namespace engine
