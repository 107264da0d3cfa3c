/*
 * Hands out free items newest first and calls the constructor function only when no live item is
 * left on the stack.
 */
#include "ui/transform_pool.h"

#include <utility>

namespace ui {

TransformPool::TransformPool(std::function<Item()> constructor,
                             std::function<void(const Item&)> onRecycle)
    : _constructor(std::move(constructor)), _onRecycle(std::move(onRecycle)) {}

TransformPool::Item TransformPool::Get() {
  while (!_stack.empty()) {
    Item item = std::move(_stack.back());
    _stack.pop_back();
    if (!item->IsDestroyed()) return item;
  }
  return _constructor();
}

void TransformPool::Recycle(const Item& item) {
  // Runs before the push, so an item whose callback throws is not stacked.
  _onRecycle(item);
  _stack.push_back(item);
}

}  // namespace ui
