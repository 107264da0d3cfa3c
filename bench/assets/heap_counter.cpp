/*
 * Counts heap use by routing the replaced operators new and delete through Counted and Release.
 * Both keep the atomic total current, and Counted also raises the peak.
 */
#include "bench/assets/heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace assets_bench {
namespace {

std::atomic<int64_t> g_in_use{0};
std::atomic<int64_t> g_peak{0};

void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  // Counts the block's usable size, which can exceed the request, because Release can ask for the
  // same figure again. fetch_add returns the old total, so the size is added once more to get the
  // new one.
  const int64_t now = g_in_use.fetch_add(static_cast<int64_t>(malloc_usable_size(p))) +
                      static_cast<int64_t>(malloc_usable_size(p));
  int64_t peak = g_peak.load();
  // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
  // has stored one at least as high.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  // The size must be read before the block is freed.
  g_in_use.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
  std::free(p);
}

}  // namespace

int64_t HeapInUse() {
  return g_in_use.load();
}

void ResetHeapPeak() {
  g_peak.store(g_in_use.load());
}

int64_t HeapPeak() {
  return g_peak.load();
}

}  // namespace assets_bench

using assets_bench::Counted;
using assets_bench::Release;

void* operator new(size_t n) {
  return Counted(std::malloc(n ? n : 1));
}
void* operator new[](size_t n) {
  return Counted(std::malloc(n ? n : 1));
}
void* operator new(size_t n, std::align_val_t a) {
  const size_t align = static_cast<size_t>(a);
  // Rounds the size up to a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
  return Counted(std::aligned_alloc(align, (n + align - 1) / align * align));
}
void* operator new[](size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  Release(p);
}
