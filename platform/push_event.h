#pragma once
// An event that a worker thread raises and any thread subscribes to. When
// Unsubscribe returns, the handler is not running and will not run again
// (except when a handler unsubscribes itself, which returns at once).

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace platform {

template <class Sender, class Event>
class PushEvent {
 public:
  using Handler = std::function<void(const Sender&, const Event&)>;

  int Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    int id = next_id_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }

  void Unsubscribe(int id) {
    {
      std::lock_guard lock(mutex_);
      std::erase_if(handlers_, [id](auto& h) { return h.first == id; });
    }
    // Wait out a delivery in progress on another thread.
    if (raising_thread_.load() != std::this_thread::get_id()) std::lock_guard wait(raise_mutex_);
  }

  size_t SubscriberCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }

  // Calls every handler in subscription order. A handler's error is logged
  // and does not stop the others.
  void Raise(const Sender& sender, const Event& event) {
    std::lock_guard raising(raise_mutex_);
    raising_thread_ = std::this_thread::get_id();
    std::vector<std::pair<int, Handler>> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = handlers_;
    }
    for (auto& [id, handler] : handlers) {
      try {
        handler(sender, event);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Unhandled error in push event handler: ") + e.what());
      } catch (...) {
        engine::Log::Error("Unhandled error in push event handler: unknown error");
      }
    }
    raising_thread_ = std::thread::id();
  }

 private:
  mutable std::mutex mutex_;
  std::mutex raise_mutex_;
  std::atomic<std::thread::id> raising_thread_{};
  std::vector<std::pair<int, Handler>> handlers_;
  int next_id_ = 1;
};

}  // namespace platform
