#pragma once
// A pool of item rectangles: a last-in-first-out stack of free items, a
// function that makes a new one when the stack is empty and one that is
// called on every item given back. It has no upper bound and never destroys
// an item.

#include <functional>
#include <vector>

#include "engine/ui/ui_rectangle.h"

namespace ui {

class TransformPool {
 public:
  using Item = engine::Ref<engine::ui::UIRectangle>;

  TransformPool(std::function<Item()> constructor, std::function<void(const Item&)> onRecycle);

  // The most recently given-back item, else a new one. An item destroyed
  // while it was free is dropped from the stack instead of handed out.
  Item Get();
  // Calls the recycle function on the item, then keeps it for Get.
  void Recycle(const Item& item);

  size_t FreeCount() const { return _stack.size(); }

 private:
  std::vector<Item> _stack;
  std::function<Item()> _constructor;
  std::function<void(const Item&)> _onRecycle;
};

}  // namespace ui
