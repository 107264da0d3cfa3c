#pragma once
// A count of changes to the shape of the scenes: parenting, sibling order, and
// (noted by the components concerned) which components take part in a walk,
// such as the graphics a canvas draws. A cache of a hierarchy walk keeps the
// version it was built at and rebuilds when the count has moved on. One count
// serves every engine of the process: a change anywhere only costs a rebuild.

#include <atomic>
#include <cstdint>

namespace engine {

namespace detail {
inline std::atomic<uint64_t>& HierarchyVersionCounter() {
  static std::atomic<uint64_t> counter{1};
  return counter;
}
}  // namespace detail

inline uint64_t HierarchyVersion() {
  return detail::HierarchyVersionCounter().load(std::memory_order_relaxed);
}

inline void NoteHierarchyChanged() {
  detail::HierarchyVersionCounter().fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
