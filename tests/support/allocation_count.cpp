// In a translation unit of its own, so callers never see the replacements
// inlined (and the compiler cannot pair their malloc and free with new).

#include "tests/support/allocation_count.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Backs the replaced operator new and delete with malloc and free. Throwing forms pass through
// Counted, nothrow forms reach it through NoThrow, and deletes end in Release. The counters are
// shared by all threads and relaxed: each update is atomic, but nothing orders one counter against
// another.
std::atomic<int64_t> g_allocations{0};
std::atomic<int64_t> g_in_use{0};
std::atomic<int64_t> g_peak{0};

// Throws before counting, so failed allocations leave the counters alone. Sizes come from
// malloc_usable_size because Release can ask for the same figure again.
void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto size = static_cast<int64_t>(malloc_usable_size(p));
  const int64_t now = g_in_use.fetch_add(size, std::memory_order_relaxed) + size;
  int64_t peak = g_peak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this thread's value is stored or another
  // thread has recorded one at least as high.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return p;
}

// malloc(0) may return null, which Counted would take for exhaustion, so zero becomes one byte.
void* Allocate(std::size_t size) {
  return Counted(std::malloc(size == 0 ? 1 : size));
}

// Rounds the size up to a multiple of the alignment: 20 bytes at 16 gives 35 / 16 * 16 = 32.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  return Counted(std::aligned_alloc(align, (size + align - 1) / align * align));
}

// The size must be read before free. Blocks from aligned_alloc may also go to free, so one
// function serves both kinds.
void Release(void* p) noexcept {
  if (!p) return;
  g_in_use.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

// Turns the bad_alloc from Counted into the null that nothrow callers test for.
template <class Fn>
void* NoThrow(Fn&& allocate) noexcept {
  try {
    return allocate();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

int64_t testsupport::AllocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}
int64_t testsupport::HeapInUse() {
  return g_in_use.load(std::memory_order_relaxed);
}
void testsupport::ResetHeapPeak() {
  g_peak.store(g_in_use.load(std::memory_order_relaxed), std::memory_order_relaxed);
}
int64_t testsupport::HeapPeak() {
  return g_peak.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return AllocateAligned(size, a);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return Allocate(size); });
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
