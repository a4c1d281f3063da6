#pragma once
// Replaces the global operator new / delete so a binary can count its heap allocations while
// g_Counting is set. Include it in exactly one source file of a test or bench executable.
#include <atomic>
#include <cstdlib>
#include <new>

std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};

// GCC sees free() meeting the replaced new through inlining and warns; the pair is ours and matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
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

#pragma GCC diagnostic pop
