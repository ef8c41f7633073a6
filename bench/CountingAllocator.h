#pragma once

#include <cstdint>

namespace bench {

// Linking CountingAllocator.cpp replaces every form of operator new and delete in the binary, so
// a benchmark or a test can show how many heap allocations a stretch of work makes.

// Allocations made by this process so far, on every thread.
uint64_t AllocationCount();
// Allocations made by the calling thread so far: another thread's work (a clip being made, the
// save's checkpoints) does not get in.
uint64_t ThreadAllocationCount();

}  // namespace bench
