#include "net/pending_callbacks.h"

#include <utility>

namespace Tavik::Net {

ResponseCallback PendingCallbacks::Hold(ResponseCallback callback) {
  if (!callback || released_) return {};
  const uint64_t id = next_id_++;
  waiting_.emplace(id, std::move(callback));
  return [self = weak_from_this(), id](LuaResponse response) {
    if (auto live = self.lock()) live->Run(id, std::move(response));
  };
}

void PendingCallbacks::Run(uint64_t id, LuaResponse response) {
  auto it = waiting_.find(id);
  if (it == waiting_.end()) return;
  // Out of the table first: the callback may send again, or throw.
  ResponseCallback callback = std::move(it->second);
  waiting_.erase(it);
  callback(std::move(response));
}

void PendingCallbacks::ReleaseAll() {
  released_ = true;
  // Swapped out first: destroying a callback may run code that sends again.
  std::unordered_map<uint64_t, ResponseCallback> gone;
  gone.swap(waiting_);
}

}  // namespace Tavik::Net
