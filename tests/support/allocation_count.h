#pragma once
// Counts heap allocations: linking allocation_count.cpp into a binary replaces
// its global operator new and delete with ones that count and use malloc.

namespace testsupport {

// Calls of any operator new in this process so far, on any thread.
long AllocationCount();

}  // namespace testsupport
