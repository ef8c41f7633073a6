#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far (every operator new counts one), so a benchmark
// can show how many a stretch of work makes.
uint64_t AllocationCount();

}  // namespace bench
