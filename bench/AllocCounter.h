#pragma once
// Heap allocations made by the bench executable so far. bench_core.cpp replaces the global
// operator new to count them; other bench files read the counter (do not replace new again).
#include <cstdint>

namespace edgefall::bench {
uint64_t AllocationCount();
} // namespace edgefall::bench
