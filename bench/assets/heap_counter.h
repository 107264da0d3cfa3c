#pragma once
// Heap bytes in use and their peak, counted by replacing the global operator
// new and delete of the program that links heap_counter.cpp.

#include <cstdint>

namespace assets_bench {

int64_t HeapInUse();
// Starts a new peak at the bytes in use now.
void ResetHeapPeak();
int64_t HeapPeak();

}  // namespace assets_bench
