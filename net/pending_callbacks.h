#pragma once
// The callbacks of a client's exchanges under way, held on the main thread
// instead of inside the transfers, so that the client can let go of them all
// at once (Lua functions among them) when it is destroyed, whatever its
// transfers are still doing. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "net/lua_response.h"

namespace Tavik::Net {

class PendingCallbacks : public std::enable_shared_from_this<PendingCallbacks> {
 public:
  // What goes to the transfer in the callback's place: it calls the callback
  // once, unless ReleaseAll ran first. It holds no reference to the callback.
  // Empty for an empty callback, and after ReleaseAll.
  ResponseCallback Hold(ResponseCallback callback);

  // Destroys every callback held, now; later ones are let go at once.
  void ReleaseAll();

 private:
  void Run(uint64_t id, LuaResponse response);

  std::unordered_map<uint64_t, ResponseCallback> waiting_;
  uint64_t next_id_ = 0;
  bool released_ = false;
};

}  // namespace Tavik::Net
