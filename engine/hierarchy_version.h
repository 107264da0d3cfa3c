#pragma once
// A count of changes to the shape of the scenes: parenting, sibling order, and
// (noted by the components concerned) which components take part in a walk,
// such as the graphics a canvas draws or the UI rectangle of a parent. A cache
// of a hierarchy walk keeps the version it was built at and rebuilds when the
// count has moved on. One count serves every engine of the process: a change
// anywhere only costs a rebuild.

#include <atomic>
#include <cstdint>
#include <memory>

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

// A component found by a walk of the hierarchy, kept until the hierarchy
// changes or the component is destroyed (it may be destroyed after the change
// that removes it was noted, so that is checked on every use).
template <class T>
class CachedComponent {
 public:
  // find() returns the component, or null for none.
  template <class Find>
  T* Get(Find&& find) const {
    uint64_t now = HierarchyVersion();
    if (version_ != now || (raw_ && (weak_.expired() || raw_->IsDestroyed()))) {
      std::shared_ptr<T> found = find();
      raw_ = found.get();
      weak_ = found;
      version_ = now;
    }
    return raw_;
  }

 private:
  mutable T* raw_ = nullptr;
  mutable std::weak_ptr<T> weak_;
  mutable uint64_t version_ = 0;  // 0: never found
};

}  // namespace engine
