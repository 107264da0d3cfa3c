/*
 * Replaces the global allocation operators so that each successful allocation raises one atomic
 * counter. Deletes go straight to free and leave the counter alone, so it is a running total and
 * callers compare two readings.
 */
#include "bench/skeleton/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace skeleton_bench {
namespace {

std::atomic<int64_t> g_count{0};

void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  g_count.fetch_add(1, std::memory_order_relaxed);
  return p;
}

}  // namespace

int64_t AllocationCount() {
  return g_count.load(std::memory_order_relaxed);
}

}  // namespace skeleton_bench

using skeleton_bench::Counted;

void* operator new(size_t n) {
  // malloc(0) may return null, which Counted would turn into bad_alloc, so zero bytes become one.
  return Counted(std::malloc(n ? n : 1));
}
void* operator new[](size_t n) {
  return Counted(std::malloc(n ? n : 1));
}
void* operator new(size_t n, std::align_val_t a) {
  const size_t align = static_cast<size_t>(a);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc traditionally requires:
  // 100 bytes at 64 gives 163 / 64 * 64 = 128.
  return Counted(std::aligned_alloc(align, (n + align - 1) / align * align));
}
void* operator new[](size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
