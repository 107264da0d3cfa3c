#pragma once
// LuaEnvironment: the one Lua state of the shell.
//
//   scripting::LuaEnvironment env;               // standard libraries, CS, built-in modules
//   env.AddLoader([](const std::string& module) -> std::optional<std::string> {
//     return ReadModuleBytes(module);            // nullopt: not mine, try the next loader
//   });
//   env.DoString(entryText, "main");             // LuaError carries message and traceback
//   auto update = env.GetFunction<void()>("LuaUpdate");   // empty when the global is nil
//   ... every frame: if (update) update(); env.Tick();
//   update.Reset();                              // let go of every reference, then
//   env.Dispose();                               // ScriptError while references are held
//
// Built-in modules, found by `require` before any loader: "socket.core" and
// "socket" (both the socket library), "CS" (the root of the host types, also
// the global CS) and "FixedDouble" (fixed-point numbers). Custom loaders are
// consulted after already-loaded, preloaded and built-in modules, in the order
// added; the first that returns bytes supplies the module, compiled (source or
// precompiled chunk) under the chunk name "@" + module name (or the one the
// loader's chunk namer gives). An exception from
// a loader becomes a Lua error of that `require`. Nothing else loads: Lua's
// own searchers have empty paths. Lua's `print` writes one engine log line.
// The global `describe(value [, depth])` gives a value's text for people
// (scripting/value_description.h).
//
// Host objects that Lua held are released at the Tick after Lua's collector
// finds them unreachable, never inside the collector.
//
// Main thread only. Destroying an environment that was not disposed closes
// the state anyway; references still held then become dead (calling one
// throws ScriptError). Destroyed while Lua code is running, it leaves the
// state open (logged) rather than free it under that code.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scripting/convert.h"
#include "scripting/lua_function.h"
#include "scripting/lua_table.h"

namespace scripting {

// Which standard library functions Lua code gets.
enum class LuaLibraries {
  All,   // every standard library, whole
  Game,  // no processes, no native code, debug.traceback only
};

class LuaEnvironment {
 public:
  using Loader = detail::Core::Loader;
  using ChunkNamer = detail::Core::ChunkNamer;

  explicit LuaEnvironment(LuaLibraries libraries = LuaLibraries::All);
  ~LuaEnvironment();
  LuaEnvironment(const LuaEnvironment&) = delete;
  LuaEnvironment& operator=(const LuaEnvironment&) = delete;

  // chunk_name, when given, names the chunks of the modules this loader
  // supplies (a file's "@" + path, so messages name the file); it is also
  // the second argument the chunk receives.
  void AddLoader(Loader loader, ChunkNamer chunk_name = {});

  // Compiles and runs a chunk of source text in the global environment.
  void DoString(std::string_view source, std::string_view chunk_name);

  // A global read as a typed function reference; nil gives an empty one,
  // any other non-function throws ScriptError.
  template <class Sig>
  LuaFunction<Sig> GetFunction(std::string_view global_name) const {
    return GetGlobal<LuaFunction<Sig>>(global_name);
  }
  // A global as any convertible type (LuaTable, int, std::string, ...).
  template <class T>
  T GetGlobal(std::string_view global_name) const;
  template <class T>
  void SetGlobal(std::string_view global_name, const T& value);

  LuaTable NewTable();

  // Releases the host objects whose Lua references were collected, and the
  // references to Lua values that were dropped on other threads.
  void Tick();
  // A full garbage collection (its releases wait for Tick).
  void CollectGarbage();

  // Closes the state. Throws ScriptError while LuaFunction or LuaTable
  // references are still held (after a full collection and a Tick, so only
  // references the host itself keeps count), and while Lua code is running
  // (called from a host function that Lua called). Disposing twice is
  // harmless.
  void Dispose();
  bool IsDisposed() const;

  // Live LuaFunction / LuaTable references; host objects waiting for Tick.
  size_t HeldReferences() const;
  size_t PendingReleases() const;

  // The raw state, for tests and benchmarks; null once disposed.
  lua_State* State() const;

 private:
  lua_State* Live() const;                        // throws ScriptError once disposed
  void FetchGlobal(std::string_view name) const;  // leaves the value on the stack
  void StoreGlobal(std::string_view name);        // pops the value
  void Close();

  std::shared_ptr<detail::Core> core_;
};

template <class T>
T LuaEnvironment::GetGlobal(std::string_view global_name) const {
  static_assert(!detail::kBorrowsLuaString<T>, "the value would dangle; take std::string");
  lua_State* L = Live();
  const int top = lua_gettop(L);
  detail::StackReset reset(L, top);
  FetchGlobal(global_name);
  if (!Convert<T>::Fits(L, -1)) {
    detail::ThrowConversion(L, -1, "global '" + std::string(global_name) + "'", Convert<T>::Name());
  }
  return Convert<T>::Get(L, -1);
}

template <class T>
void LuaEnvironment::SetGlobal(std::string_view global_name, const T& value) {
  lua_State* L = Live();
  const int top = lua_gettop(L);
  detail::StackReset reset(L, top);
  detail::Result<const T&>::Push(L, value);
  StoreGlobal(global_name);
}

}  // namespace scripting
