#include "engine/core/LogQueue.h"

#include <atomic>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/StackTrace.h"

namespace engine {
namespace {

std::atomic<LogQueue*> openQueue{nullptr};
// Held while a line is offered and while the queue closes, so no writer pushes into a queue
// being destroyed.
std::mutex& OfferMutex() {
    static std::mutex m;
    return m;
}

bool Traced(LogType type) {
    return type != LogType::Log;
}

}  // namespace

LogQueue::LogQueue() {
    LogQueue* expected = nullptr;
    const bool first = openQueue.compare_exchange_strong(expected, this);
    UNPARK_ASSERT(first, "LogQueue: a second queue was opened; close the first one before");
}

LogQueue::~LogQueue() {
    const std::lock_guard lock(OfferMutex());
    LogQueue* self = this;
    openQueue.compare_exchange_strong(self, nullptr);
}

LogQueue* LogQueue::Open() {
    return openQueue.load();
}

void LogQueue::Offer(LogType type, std::string_view message) {
    if (openQueue.load(std::memory_order_acquire) == nullptr) return;
    // Skip Offer and Log::Write: the trace starts at whoever logged.
    std::string trace = Traced(type) ? StackTrace::Capture(2) : std::string();
    const std::lock_guard lock(OfferMutex());
    if (LogQueue* q = openQueue.load()) q->Push({type, std::string(message), std::move(trace)});
}

void LogQueue::Push(LogLine line) {
    const std::lock_guard lock(mutex_);
    if (lines_.size() >= Capacity) lines_.pop_front();
    lines_.push_back(std::move(line));
    waiting_.store(lines_.size(), std::memory_order_release);
}

void LogQueue::Drain(const std::function<void(const LogLine&)>& fn) {
    if (waiting_.load(std::memory_order_acquire) == 0) return;
    std::deque<LogLine> taken;
    {
        const std::lock_guard lock(mutex_);
        taken.swap(lines_);
        waiting_.store(0, std::memory_order_release);
    }
    // Outside the lock: fn may log, which pushes again.
    for (const LogLine& line : taken) fn(line);
}

size_t LogQueue::Waiting() const {
    const std::lock_guard lock(mutex_);
    return lines_.size();
}

}  // namespace engine
