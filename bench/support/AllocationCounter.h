// AllocationCounter: counts heap allocations of the whole program, shared libraries included:
// malloc, calloc, realloc and the aligned forms are interposed here (glibc's own functions do
// the work), and the replaced global operator new goes through malloc, so every allocation is
// counted once whichever door it came in by. Include in exactly one .cpp of a benchmark program.
//
// Tracing: while Trace(true) is on, every counted allocation prints its call stack to stderr
// (binary(+offset) lines; `addr2line -Cfe BINARY OFFSET` names them) - to find what allocates
// in a frame that should not.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace bench_support {
inline std::atomic<long long> g_allocations{0};
inline std::atomic<bool> g_trace{false};
inline thread_local bool t_inTrace = false;

inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

inline void CountAllocation() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!g_trace.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kHead[] = "-- allocation in a counted frame:\n";
    (void)!write(2, kHead, sizeof kHead - 1);
    backtrace_symbols_fd(frames + 1, n > 1 ? n - 1 : 0, 2);
    t_inTrace = false;
}

inline void Trace(bool on) {
    if (on) {
        // backtrace loads its unwinder (and allocates) on the first call: do that now.
        void* f[2];
        t_inTrace = true;
        backtrace(f, 2);
        t_inTrace = false;
    }
    g_trace.store(on, std::memory_order_relaxed);
}
}  // namespace bench_support

extern "C" {
void* malloc(std::size_t size) {
    bench_support::CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    bench_support::CountAllocation();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    bench_support::CountAllocation();
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t size) {
    bench_support::CountAllocation();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    bench_support::CountAllocation();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    bench_support::CountAllocation();
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    if (void* p = aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
