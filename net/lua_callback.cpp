#include "net/lua_callback.h"

#include <mutex>
#include <vector>

namespace Tavik::Net {

namespace {

std::mutex parked_mutex;
// Reachable for the whole process, so leak checkers do not flag it.
std::vector<LuaResponseFunction*>& Parked() {
  static auto* parked = new std::vector<LuaResponseFunction*>();
  return *parked;
}

class Holder {
 public:
  Holder(LuaResponseFunction function, std::shared_ptr<engine::MainThreadQueue> queue)
      : function_(std::make_unique<LuaResponseFunction>(std::move(function))),
        queue_(std::move(queue)),
        main_thread_(std::this_thread::get_id()) {}

  ~Holder() {
    if (std::this_thread::get_id() == main_thread_) return;  // released here, normally
    // The job holds only a raw pointer: if the queue refuses it, destroying
    // the job touches nothing of Lua's.
    LuaResponseFunction* function = function_.release();
    if (auto queue = queue_.lock(); queue && queue->Post([function] { delete function; })) return;
    std::lock_guard lock(parked_mutex);
    Parked().push_back(function);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  void operator()(LuaResponse response) const { (*function_)(std::move(response)); }

 private:
  std::unique_ptr<LuaResponseFunction> function_;
  std::weak_ptr<engine::MainThreadQueue> queue_;
  std::thread::id main_thread_;
};

}  // namespace

ResponseCallback MakeLuaCallback(LuaResponseFunction function,
                                 std::shared_ptr<engine::MainThreadQueue> queue) {
  if (!function) return {};
  auto holder = std::make_shared<Holder>(std::move(function), std::move(queue));
  return [holder](LuaResponse response) { (*holder)(std::move(response)); };
}

size_t ParkedLuaCallbacks() {
  std::lock_guard lock(parked_mutex);
  return Parked().size();
}

}  // namespace Tavik::Net
