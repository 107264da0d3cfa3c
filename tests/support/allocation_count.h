#pragma once
// Counts heap allocations: linking allocation_count.cpp into a binary replaces
// its global operator new and delete with ones that count and use malloc.

#include <cstdint>

namespace testsupport {

// Calls of any operator new in this process so far, on any thread.
int64_t AllocationCount();

// Heap bytes held through operator new now (as malloc sized the blocks).
int64_t HeapInUse();
// Starts a new peak at the bytes in use now.
void ResetHeapPeak();
// The most bytes in use since the last ResetHeapPeak.
int64_t HeapPeak();

}  // namespace testsupport
