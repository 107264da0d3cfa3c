#pragma once
// Counts the calls of the global operator new in the program that links
// allocation_counter.cpp.

#include <cstdint>

namespace skeleton_bench {

int64_t AllocationCount();

}  // namespace skeleton_bench
