// TaskFramePool: recycles coroutine frames of frame tasks by size class, so that starting a
// task allocates only until the pool has seen as many frames of that size as run at once.
// Frames larger than the biggest class go to the heap. One pool per thread: a frame is freed
// on the thread that made it (frame tasks run on the main thread).
#pragma once

#include <array>
#include <cstddef>

namespace engine {

class TaskFramePool {
public:
    static constexpr std::size_t GRAIN = 64;    // class width in bytes
    static constexpr std::size_t CLASSES = 32;  // pooled up to 2 KiB

    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    // False under the address sanitizer, where frames are plain allocations.
    static bool Enabled();
    // Frames held for reuse (all classes), for tests and benchmarks.
    static std::size_t Pooled();
    // Fills the pool so that it holds at least `frames` frames of every class up to `maxSize`
    // bytes: a game does this as it starts, so its tasks' first starts in play reuse frames.
    static void Reserve(std::size_t maxSize, std::size_t frames);
    // Frames held for reuse of the class of `size`.
    static std::size_t PooledOfSize(std::size_t size);

private:
    struct FreeFrame {
        FreeFrame* next;
    };
    struct Lists {
        std::array<FreeFrame*, CLASSES> heads{};
        std::array<std::size_t, CLASSES> counts{};  // frames on each list
        std::size_t pooled = 0;
        bool alive = true;  // false once the thread's pool is gone (frames freed at exit)
        ~Lists();
    };
    static Lists& Mine();
};

}  // namespace engine
