#pragma once
// A Lua function as a network completion. The exchange carries its callback
// through the HTTP client's worker thread, and when the engine has gone (its
// queue closed) the callback can end up destroyed there. A Lua reference must
// never be released off the main thread, so this holder hands the reference
// back to the main-thread queue, or, once the queue is closed, parks it for
// the rest of the process instead of touching the Lua state.

#include <memory>
#include <thread>

#include "engine/main_thread_queue.h"
#include "net/lua_response.h"
#include "scripting/lua_function.h"

namespace Tavik::Net {

using LuaResponseFunction = scripting::LuaFunction<void(LuaResponse)>;

// Main thread. An empty function gives an empty callback (no callback).
ResponseCallback MakeLuaCallback(LuaResponseFunction function,
                                 std::shared_ptr<engine::MainThreadQueue> queue);

// References parked so far (never released); for tests.
size_t ParkedLuaCallbacks();

}  // namespace Tavik::Net
