#pragma once
// A list of listeners that something calls when it happens: a UI control's
// click or changed value, a scene load.
//
//   auto token = button->OnClick().AddListener([] { ... });
//   button->OnClick().RemoveListener(token);
//
// Invoke calls the listeners in the order they were added. A listener removed
// while an invocation runs is not called by it any more; one added while it
// runs is called from the next invocation on. An error a listener raises ends
// the invocation and reaches the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;
  // Names one added listener; never 0, never reused within the event.
  using Token = uint64_t;

  // Throws std::invalid_argument for an empty function.
  Token AddListener(Listener listener) {
    if (!listener) throw std::invalid_argument("a listener needs a function");
    auto entry = std::make_shared<Entry>(Entry{next_token_++, std::move(listener), false});
    entries_.push_back(entry);
    return entry->token;
  }

  // False when no listener has the token (also when it was removed before).
  bool RemoveListener(Token token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->token == token) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    return false;
  }

  void RemoveAllListeners() {
    for (auto& entry : entries_) entry->removed = true;
    entries_.clear();
  }

  size_t ListenerCount() const { return entries_.size(); }

  void Invoke(Args... args) {
    auto snapshot = entries_;  // the list may change under the call
    for (auto& entry : snapshot)
      if (!entry->removed) entry->listener(args...);
  }

 private:
  struct Entry {
    Token token;
    Listener listener;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  Token next_token_ = 1;
};

}  // namespace engine
