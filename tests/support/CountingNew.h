// The one heap-allocation counter of the tests and the benchmarks: every global operator new and
// every allocation GMP makes (big numbers past 64 bits) while g_Counting is set.
//
// Include it plainly in exactly one source file of an executable: that file replaces the global
// new / delete and routes GMP through the counter. Files that only read the count define
// EDGEFALL_ALLOCATION_COUNTER_READ_ONLY first (bench/AllocCounter.h does).
#ifndef EDGEFALL_ALLOCATION_COUNTER_API
#define EDGEFALL_ALLOCATION_COUNTER_API
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<bool> g_Counting{false};
inline std::atomic<long> g_Allocations{0};

namespace edgefall::testing {
inline uint64_t AllocationCount() {
    return uint64_t(g_Allocations.load(std::memory_order_relaxed));
}
inline void CountAllocation() {
    if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace edgefall::testing
#endif

#if !defined(EDGEFALL_ALLOCATION_COUNTER_READ_ONLY) && !defined(EDGEFALL_ALLOCATION_COUNTER_INSTALLED)
#define EDGEFALL_ALLOCATION_COUNTER_INSTALLED
#include <gmp.h>

// GCC sees free() meeting the replaced new through inlining and warns; the pair is ours and matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every form is replaced, so whatever form a library allocates with, the matching release is
// ours too (a sanitizer reports a pair split between ours and the runtime's).
inline void* CountedAlloc(std::size_t n, std::size_t align) {
    edgefall::testing::CountAllocation();
    if (n == 0) n = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(n);
    void* p = nullptr;
    return posix_memalign(&p, align, n) == 0 ? p : nullptr;
}

void* operator new(std::size_t n) {
    if (void* p = CountedAlloc(n, 0)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = CountedAlloc(n, std::size_t(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return CountedAlloc(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return CountedAlloc(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAlloc(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAlloc(n, std::size_t(a));
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

#pragma GCC diagnostic pop

// GMP allocates with malloc unless told otherwise, past the replaced operator new. The same
// malloc / realloc / free stand behind these, so blocks GMP took before they were installed are
// released correctly too. Executables that do not link GMP leave the weak reference null.
#pragma weak __gmp_set_memory_functions
namespace edgefall::testing::detail {
inline void* GmpAlloc(std::size_t n) {
    CountAllocation();
    return std::malloc(n);
}
inline void* GmpRealloc(void* p, std::size_t, std::size_t n) {
    CountAllocation();
    return std::realloc(p, n);
}
inline void GmpFree(void* p, std::size_t) {
    std::free(p);
}
[[maybe_unused]] inline const bool g_GmpCounted = [] {
    if (&__gmp_set_memory_functions == nullptr) return false;
    mp_set_memory_functions(GmpAlloc, GmpRealloc, GmpFree);
    return true;
}();
} // namespace edgefall::testing::detail
#endif
