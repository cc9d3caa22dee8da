// AllocationCounter: counts heap allocations of the whole program through a replaced
// global operator new. Include in exactly one .cpp of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Out of line so the compiler does not pair it with the operator new above.
[[gnu::noinline]] inline void RawFree(void* p) noexcept { std::free(p); }
}  // namespace bench_support

void* operator new(std::size_t size) {
    bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { bench_support::RawFree(p); }
void operator delete[](void* p) noexcept { bench_support::RawFree(p); }
void operator delete(void* p, std::size_t) noexcept { bench_support::RawFree(p); }
void operator delete[](void* p, std::size_t) noexcept { bench_support::RawFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { bench_support::RawFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { bench_support::RawFree(p); }
