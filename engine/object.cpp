/*
 * Numbers objects from 1 with an atomic counter and releases an asset's contents at most once.
 */
#include "engine/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> next_id{1};
}

Object::Object() : id_(next_id.fetch_add(1, std::memory_order_relaxed)) {}

void Object::DestroyAsAsset() {
  if (released_) return;
  // Set first, so a nested call from ReleaseContents returns at once.
  destroyed_ = released_ = true;
  ReleaseContents();
}

}  // namespace engine
