/*
 * Routes the coroutine frames of Task through per-thread free lists, one list for each size class.
 * Allocate pops a block from the list of its class or falls back to the heap, and Free pushes it
 * back. Free works out the class again from the size, so it must be given the same size as the
 * matching Allocate.
 */
#include "engine/core/TaskFramePool.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/core/FrameTask.h"

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every frame is its own allocation, so a task that outlives its
// frame is caught.
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif

// Rounds up: 64 bytes give class 1, 65 give 2, 2048 give 32. A size of 2049 gives 33, which goes
// to the heap.
std::size_t ClassOf(std::size_t size) {
    return (size + TaskFramePool::GRAIN - 1) / TaskFramePool::GRAIN;  // 1..CLASSES when pooled
}

}  // namespace

TaskFramePool::Lists::~Lists() {
    // The link lies inside the block, so exchange reads it before the block is deleted.
    for (FreeFrame*& head : heads) {
        while (head) ::operator delete(std::exchange(head, head->next));
    }
    counts.fill(0);
    pooled = 0;
    alive = false;
}

TaskFramePool::Lists& TaskFramePool::Mine() {
    thread_local Lists lists;
    return lists;
}

void* TaskFramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!POOLED || c == 0 || c > CLASSES) return ::operator new(size);
    Lists& lists = Mine();
    if (!lists.alive) return ::operator new(c* GRAIN);
    if (FreeFrame* f = lists.heads[c - 1]) {
        lists.heads[c - 1] = f->next;
        --lists.counts[c - 1];
        --lists.pooled;
        return f;
    }
    // Takes the full class width, since the block may later serve a bigger frame of its class: 70
    // bytes get 128.
    return ::operator new(c* GRAIN);
}

void TaskFramePool::Free(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (!POOLED || c == 0 || c > CLASSES) {
        ::operator delete(frame);
        return;
    }
    Lists& lists = Mine();
    if (!lists.alive) {
        ::operator delete(frame);
        return;
    }
    // The dead frame's first bytes become the link, so the list needs no memory of its own.
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = lists.heads[c - 1];
    lists.heads[c - 1] = f;
    ++lists.counts[c - 1];
    ++lists.pooled;
}

void TaskFramePool::Reserve(std::size_t maxSize, std::size_t frames) {
    if (!POOLED) return;
    Lists& lists = Mine();
    if (!lists.alive) return;
    const std::size_t top = std::min<std::size_t>(ClassOf(maxSize), CLASSES);
    // Free raises the count that the loop tests, so a class is only topped up, and one already
    // holding enough is left alone.
    for (std::size_t c = 1; c <= top; ++c) {
        while (lists.counts[c - 1] < frames) Free(::operator new(c * GRAIN), c * GRAIN);
    }
}

std::size_t TaskFramePool::PooledOfSize(std::size_t size) {
    const std::size_t c = ClassOf(size);
    return POOLED && c > 0 && c <= CLASSES ? Mine().counts[c - 1] : 0;
}

bool TaskFramePool::Enabled() {
    return POOLED;
}

std::size_t TaskFramePool::Pooled() {
    return Mine().pooled;
}

void* Task::promise_type::operator new(std::size_t size) {
    return TaskFramePool::Allocate(size);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    TaskFramePool::Free(frame, size);
}

}  // namespace engine
