#pragma once
// Heap allocations made by the bench executable so far (operator new and GMP): the tests' one
// counter, read here. bench_core.cpp is the file that installs it; no other bench file may.
#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "support/CountingNew.h"
#undef EDGEFALL_ALLOCATION_COUNTER_READ_ONLY

namespace edgefall::bench {
using edgefall::testing::AllocationCount;
} // namespace edgefall::bench
