#pragma once
// button.onClick as Lua sees it. The Lua functions listening to a button's
// clicks are held by a releasable component on its object, so the Lua
// manager's shutdown lets go of them before the environment is disposed.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "host/disposable_behaviour.h"
#include "scripting/scripting.h"

namespace luabridge {

using engine::Ref;
using engine::ui::Button;
using ClickListener = scripting::LuaFunction<void()>;
using Token = engine::ui::UIEvent<>::Token;

// The Lua functions listening to the clicks of buttons on this object. Each
// entry keeps its button, which may be destroyed before the Lua manager
// shuts down but still holds the listener until it is removed.
class LuaClickListeners : public host::DisposableBehaviour {
 public:
  Token Add(const Ref<Button>& button, ClickListener fn) {
    const Token token = button->OnClick().AddListener([fn] { fn(); });
    listeners_.push_back({button, token, std::move(fn)});
    return token;
  }
  // One listener removed by the button.
  void Forget(Token token) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.token == token; });
  }
  // The button dropped every listener itself.
  void Forget(const Button& button) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.button.lock().get() == &button; });
  }
  void LuaDispose() override {
    for (auto& entry : listeners_) Drop(entry);
    listeners_.clear();
  }

 private:
  struct Entry {
    std::weak_ptr<Button> button;
    Token token;
    ClickListener fn;
  };
  static void Drop(const Entry& entry) {
    if (auto button = entry.button.lock()) button->OnClick().RemoveListener(entry.token);
  }
  std::vector<Entry> listeners_;
};

// button.onClick as Lua sees it: the click event of one button.
class ButtonClickedEvent {
 public:
  explicit ButtonClickedEvent(Ref<Button> button) : button_(std::move(button)) {}

  // The token removes this one listener again.
  int64_t AddListener(ClickListener fn) {
    if (!fn) throw std::invalid_argument("AddListener needs a function");
    return static_cast<int64_t>(Keeper().Add(button_, std::move(fn)));
  }
  bool RemoveListener(int64_t token) {
    const bool removed = button_->OnClick().RemoveListener(static_cast<Token>(token));
    if (auto keeper = button_->Owner().GetComponent<LuaClickListeners>())
      keeper->Forget(static_cast<Token>(token));
    return removed;
  }
  int64_t ListenerCount() const { return static_cast<int64_t>(button_->OnClick().ListenerCount()); }
  void RemoveAllListeners() {
    button_->OnClick().RemoveAllListeners();
    if (auto keeper = button_->Owner().GetComponent<LuaClickListeners>()) keeper->Forget(*button_);
  }
  void Invoke() { button_->OnClick().Invoke(); }

 private:
  LuaClickListeners& Keeper() {
    if (button_->IsDestroyed())
      throw std::logic_error("the button was destroyed; it takes no listeners");
    auto keeper = button_->Owner().GetComponent<LuaClickListeners>();
    if (!keeper) keeper = button_->Owner().AddComponent<LuaClickListeners>();
    return *keeper;
  }
  Ref<Button> button_;
};

}  // namespace luabridge
