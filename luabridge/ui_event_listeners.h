#pragma once
// The events of UI controls as Lua sees them (button.onClick,
// toggle.onValueChanged, inputField.onEndEdit, ...). A Lua function added as
// a listener is also noted by a releasable component on the control's object,
// so the Lua manager's shutdown (or the object's destruction) removes it from
// the event before the Lua environment is disposed. A control destroyed
// before then keeps its listeners until they are removed that way.
//
//   RegisterUIEventType<Toggle, bool>("Engine.UI.ToggleEvent");
//   t.Property("onValueChanged", UIEventOf<Toggle, bool>(&Toggle::OnValueChanged));

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/listener_list.h"
#include "host/disposable_behaviour.h"
#include "scripting/scripting.h"

namespace luabridge {

// The Lua listeners added to the events of the controls on one object.
class LuaUIListeners : public host::DisposableBehaviour {
 public:
  using Token = uint64_t;
  // drop removes the listener from its event while the control still exists.
  void Keep(const void* event, Token token, std::function<void()> drop) {
    entries_.push_back({event, token, std::move(drop)});
  }
  // The event removed the listener itself.
  void Forget(const void* event, Token token) {
    std::erase_if(entries_, [&](const Entry& e) { return e.event == event && e.token == token; });
  }
  void ForgetAll(const void* event) {
    std::erase_if(entries_, [&](const Entry& e) { return e.event == event; });
  }
  size_t Count() const { return entries_.size(); }
  void LuaDispose() override {
    auto entries = std::exchange(entries_, {});
    for (auto& entry : entries) entry.drop();
  }

 private:
  struct Entry {
    const void* event;
    Token token;
    std::function<void()> drop;
  };
  std::vector<Entry> entries_;
};

// One event of one control.
template <class Control, class... Args>
class LuaUIEvent {
 public:
  using Event = engine::ListenerList<Args...>;
  using Accessor = Event& (Control::*)();
  using Listener = scripting::LuaFunction<void(Args...)>;

  LuaUIEvent(engine::Ref<Control> control, Accessor accessor)
      : control_(std::move(control)), accessor_(accessor) {}

  // The token removes this one listener again.
  int64_t AddListener(Listener fn) {
    if (!fn) throw std::invalid_argument("AddListener needs a function");
    if (control_->IsDestroyed())
      throw std::logic_error("the control was destroyed; it takes no listeners");
    auto& keeper = Keeper();
    const auto token = Get().AddListener([fn](Args... args) { fn(args...); });
    keeper.Keep(&Get(), token,
                [weak = std::weak_ptr<Control>(control_), accessor = accessor_, token] {
                  if (auto control = weak.lock()) ((*control).*accessor)().RemoveListener(token);
                });
    return static_cast<int64_t>(token);
  }
  bool RemoveListener(int64_t token) {
    const bool removed = Get().RemoveListener(static_cast<typename Event::Token>(token));
    if (auto keeper = control_->Owner().template GetComponent<LuaUIListeners>())
      keeper->Forget(&Get(), static_cast<typename Event::Token>(token));
    return removed;
  }
  void RemoveAllListeners() {
    Get().RemoveAllListeners();
    if (auto keeper = control_->Owner().template GetComponent<LuaUIListeners>())
      keeper->ForgetAll(&Get());
  }
  int64_t ListenerCount() const { return static_cast<int64_t>(Get().ListenerCount()); }
  void Invoke(Args... args) { Get().Invoke(args...); }

 private:
  Event& Get() const { return ((*control_).*accessor_)(); }
  LuaUIListeners& Keeper() {
    auto keeper = control_->Owner().template GetComponent<LuaUIListeners>();
    if (!keeper) keeper = control_->Owner().template AddComponent<LuaUIListeners>();
    return *keeper;
  }
  engine::Ref<Control> control_;
  Accessor accessor_;
};

template <class Control, class... Args>
void RegisterUIEventType(std::string_view full_name) {
  using E = LuaUIEvent<Control, Args...>;
  scripting::RegisterHostType<E>(full_name, [](auto& t) {
    t.Method("AddListener", &E::AddListener).Named({"listener"});
    t.Method("RemoveListener", &E::RemoveListener).Named({"id"});
    t.Method("RemoveAllListeners", &E::RemoveAllListeners);
    t.Method("Invoke", &E::Invoke);
    if constexpr (sizeof...(Args) == 1) t.Named({"value"});
    t.Property("listenerCount", &E::ListenerCount);
  });
}

// A getter for a property that gives Lua one event of the control.
template <class Control, class... Args>
auto UIEventOf(typename LuaUIEvent<Control, Args...>::Accessor accessor) {
  return [accessor](const std::shared_ptr<Control>& control) {
    return std::make_shared<LuaUIEvent<Control, Args...>>(control, accessor);
  };
}

}  // namespace luabridge
