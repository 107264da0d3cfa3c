#pragma once
// Internal state shared by the environment, its references and the binding
// templates. Not for use outside scripting/.
//
// Error discipline: Lua reports errors with longjmp, the host with C++
// exceptions, and neither may cross the other's frames. Every C function the
// layer gives to Lua runs its C++ part inside Guarded (exceptions become a
// message on the Lua stack, raised only after the C++ frames are gone), and
// every call into Lua from C++ goes through lua_pcall. Between those points C++
// code uses only Lua API calls that cannot raise except on memory exhaustion;
// `zone` counts such frames so the allocator can end the process instead of
// longjmp-ing through them when memory runs out.

#include <lua.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <vector>

namespace scripting::detail {

struct TypeInfo;
struct NamespaceNode;

// Per-environment state. References into Lua hold it through shared_ptr, so it
// outlives the lua_State; `L` is null once the state is closed.
struct Core : std::enable_shared_from_this<Core> {
  lua_State* L = nullptr;
  int zone = 0;     // C++ frames owning objects above the nearest lua_pcall
  int running = 0;  // protected calls into Lua in progress
  // Usage counts (scripting/lua_usage.h), kept once StartLuaUsageCount ran.
  bool time_calls = false;
  std::chrono::nanoseconds time_in_lua{0};
  uint64_t collections = 0;
  size_t held_refs = 0;  // live LuaFunction / LuaTable handles
  // Host memory boxed since the collector was last told of it (PushObject).
  size_t unreported_host_bytes = 0;
  std::thread::id main_thread;  // the only thread that may touch L

  // References dropped on another thread: released by the next Tick.
  std::mutex deferred_mutex;
  std::vector<int> deferred_unrefs;
  std::vector<std::shared_ptr<void>> pending_releases;  // filled by __gc, emptied by Tick

  struct TypeSlot {
    int metatable = LUA_NOREF;   // metatable of boxes of the type
    int type_table = LUA_NOREF;  // the table reached through CS
    int enum_cache = LUA_NOREF;  // enum value -> its one userdata
  };
  std::vector<TypeSlot> types;     // by TypeInfo::id
  int identity_cache = LUA_NOREF;  // weak table: object identity -> its userdata
  // The tree of full names under CS; its tables are made on first access.
  std::shared_ptr<const NamespaceNode> namespaces;

  // A custom module loader: the module's bytes, or nullopt to pass it on.
  using Loader = std::function<std::optional<std::string>(const std::string& module_name)>;
  // The chunk name of a module a loader supplied ("@" + module name if unset).
  using ChunkNamer = std::function<std::string(const std::string& module_name)>;
  struct LoaderEntry {
    Loader load;
    ChunkNamer chunk_name;
  };
  std::vector<LoaderEntry> loaders;
};

inline Core* CoreOf(lua_State* L) {
  return *static_cast<Core**>(lua_getextraspace(L));
}

// Marks a C++ frame that owns objects while it uses the Lua API.
class Zone {
 public:
  explicit Zone(Core* core) : core_(core) { ++core_->zone; }
  ~Zone() { --core_->zone; }
  Zone(const Zone&) = delete;
  Zone& operator=(const Zone&) = delete;

 private:
  Core* core_;
};

// lua_pcall with the zone suspended: inside the call Lua may raise freely.
// `running` lets Dispose refuse to close the state under its own frames.
inline int UntimedProtectedCall(Core* core, lua_State* L, int nargs, int nresults, int handler) {
  const int saved = core->zone;
  core->zone = 0;
  ++core->running;
  const int status = lua_pcall(L, nargs, nresults, handler);
  --core->running;
  core->zone = saved;
  return status;
}

// The same, adding the call's time to Core::time_in_lua (scripting/lua_usage.h).
int TimedProtectedCall(Core* core, lua_State* L, int nargs, int nresults, int handler);

inline int ProtectedCall(Core* core, lua_State* L, int nargs, int nresults, int handler) {
  // Only the outermost call is timed: the time of nested ones is inside it.
  if (core->time_calls && core->running == 0) [[unlikely]]
    return TimedProtectedCall(core, L, nargs, nresults, handler);
  return UntimedProtectedCall(core, L, nargs, nresults, handler);
}

// Message handler for lua_pcall: turns the error into "message\ntraceback".
// Pushes a table {message, traceback} so callers can keep the two apart.
int TracebackHandler(lua_State* L);

// Pops the error left by a failed ProtectedCall with TracebackHandler and
// throws it as LuaError. The stack is reset to `top` first.
[[noreturn]] void ThrowLuaError(lua_State* L, int top);

// Thrown by argument conversion (before the host is called) when the Lua
// argument at 1-based `position` of a form does not fit; the caller of the
// form turns it into the Lua error naming the member.
struct BadArgument {
  int position;
};

// Replaces the stack with "where: message" for the exception being handled
// and returns -1. Only inside a catch block, inside the zone.
int ReportCurrentException(lua_State* L) noexcept;

// The one exception guard: runs body() as the C++ part of a C function called
// by Lua, inside the zone. Returns its result count, or -1 with an error
// message pushed (the caller then returns lua_error(L), after this frame and
// its C++ objects are gone).
template <class Body>
int Guarded(lua_State* L, Body&& body) noexcept {
  Core* core = CoreOf(L);
  ++core->zone;
  int results;
  try {
    results = body();
  } catch (...) {
    results = ReportCurrentException(L);
  }
  --core->zone;
  return results;
}

inline int RaiseIfFailed(lua_State* L, int results) {
  return results < 0 ? lua_error(L) : results;
}

// ---- Boxes: the userdata layout of every host value in Lua -------------

inline constexpr uint64_t kBoxMagic = 0x4d33426f78c3a5e1ull;

struct Box {
  uint64_t magic;
  const TypeInfo* type;  // dynamic registered type of *ptr
  void* ptr;             // the object, as a pointer to `type`
  const void* identity;  // most-derived address, for == and the identity cache
};

// Host objects: shared with the host, kept alive by `owner`.
struct ObjectBox : Box {
  std::shared_ptr<void> owner;
  // The object as its type's destroyed_root, when the type has one.
  const void* as_destroyed_root = nullptr;
};

// Enumeration values.
struct EnumBox : Box {
  int64_t value;
};

// Value records are a Box followed (suitably aligned) by the copy itself.

// A box whose value its finaliser released keeps its type but not the live
// magic: ToBox no longer finds it, so nothing reaches the value again.
inline constexpr uint64_t kReleasedBoxMagic = 0x4d33426f78dead00ull;

// The box at idx, live or released; null for any other value (light userdata
// has no length, so it never passes).
inline Box* ToAnyBox(lua_State* L, int idx) {
  void* u = lua_touserdata(L, idx);
  if (u == nullptr || lua_rawlen(L, idx) < sizeof(Box)) return nullptr;
  Box* box = static_cast<Box*>(u);
  return box->magic == kBoxMagic || box->magic == kReleasedBoxMagic ? box : nullptr;
}

// The box at idx when it is one of exactly `type`, live or released; else
// null. Metamethods check their self with it before reading past the header.
inline Box* OwnBox(lua_State* L, int idx, const TypeInfo* type) {
  Box* b = ToAnyBox(L, idx);
  return b != nullptr && b->type == type ? b : nullptr;
}

// The live box at idx, or null.
inline Box* ToBox(lua_State* L, int idx) {
  void* u = lua_touserdata(L, idx);
  if (u == nullptr || lua_rawlen(L, idx) < sizeof(Box)) return nullptr;
  Box* box = static_cast<Box*>(u);
  return box->magic == kBoxMagic ? box : nullptr;
}

// Pointer to `to` from a `from` pointer, walking registered bases; null when
// `from` is not `to` or derived from it.
void* CastToSlow(const TypeInfo* from, void* p, const TypeInfo* to);
inline void* CastTo(const TypeInfo* from, void* p, const TypeInfo* to) {
  return from == to ? p : CastToSlow(from, p, to);
}

// ---- Registered types ---------------------------------------------------

// One form (overload) of a callable member. `check` returns 0 when the Lua
// arguments starting at `base` fit, else the 1-based position of the first
// that does not; `call` converts, calls and pushes the results.
struct Member;
struct Overload {
  using CheckFn = int (*)(lua_State* L, int base, const Overload* self);
  using CallFn = int (*)(lua_State* L, int base, const Overload* self);
  int arity = 0;
  int min_arity = 0;  // trailing parameters that take nil may be left out
  CheckFn check = nullptr;
  CallFn call = nullptr;
  // The C function for a member with this one form (upvalue 1: the form);
  // every form has one.
  lua_CFunction direct = nullptr;
  const Member* member = nullptr;              // set when added to a member
  std::vector<std::string (*)()> param_names;  // for error messages and the API listing
  std::string (*result_name)() = nullptr;      // null: no result
  // For the API listing: the parameters' names as Lua code writes the call
  // (the object left out; fewer than the parameters, or none, is allowed),
  // and the position (from 1) of the argument whose type the result is an
  // instance of (0: none).
  std::vector<std::string> labels;
  int result_instance_of = 0;
  virtual ~Overload() = default;
};

struct Member {
  std::string name;  // an operator's metamethod event ("__add")
  const TypeInfo* owner = nullptr;
  int base = 1;                  // Lua index of the first argument (2 under __call)
  bool has_self = false;         // first parameter is the object
  int operands = 0;              // an operator's operand count (1 or 2); 0 for other members
  const char* symbol = nullptr;  // an operator as Lua code writes it ("+"), for messages
  std::vector<std::unique_ptr<Overload>> forms;
};

// The errors of a call from Lua that fits no form of `m` (`given` arguments),
// or whose argument at `position` does not fit `form`.
[[noreturn]] void ThrowNoFit(lua_State* L, const Member& m, int given);
[[noreturn]] void ThrowBadArgument(lua_State* L, const Overload& form, int position);

// Reads the arguments a call left out (between a form's min_arity and
// arity) as nil: pushes nils up to the form's last parameter from `base`.
void PadMissingArguments(lua_State* L, int base, int arity);

// Fields and properties. Instance: self at index 1; the new value of a
// write at index 3 (the __newindex layout). Static: the value at index 3.
struct Property {
  using Fn = int (*)(lua_State* L, const Property* self);
  std::string name;
  const TypeInfo* owner = nullptr;
  Fn get = nullptr;
  Fn set = nullptr;                      // null: read-only
  bool value_takes_nil = false;          // a write may give nil (by its type, or declared Nullable)
  std::string (*type_name)() = nullptr;  // the value's type, for the API listing
  virtual ~Property() = default;
};

// Integer-key access (lists): object at 1, index at 2, value at 3.
struct Indexer {
  using Fn = int (*)(lua_State* L, const Indexer* self);
  Fn get = nullptr;
  Fn set = nullptr;
  Fn count = nullptr;
  virtual ~Indexer() = default;
};

enum class TypeKind { Unregistered, Object, Value, Enum, Static };

struct TypeInfo {
  int id = 0;
  TypeKind kind = TypeKind::Unregistered;
  std::string full_name;  // "Tavik.Net.LuaRequest"
  std::string cpp_name;   // demangled C++ name, for messages about unregistered types
  bool exposed = true;    // placed under CS
  bool defined = false;   // its registration function has run

  struct BaseLink {
    TypeInfo* base;
    void* (*upcast)(void*);
  };
  std::vector<BaseLink> bases;

  std::vector<std::unique_ptr<Member>> methods;
  std::vector<std::unique_ptr<Member>> statics;
  std::vector<std::unique_ptr<Member>> operators;  // by metamethod event
  std::unique_ptr<Member> constructors;
  std::vector<std::unique_ptr<Property>> properties;
  std::vector<std::unique_ptr<Property>> static_properties;
  std::unique_ptr<Indexer> indexer;
  std::vector<std::pair<std::string, int64_t>> enum_members;

  // Host objects (TypeBuilder::DestroyedWhen): whether an object, as this
  // type, is gone. destroyed_root is the type among this one and its bases
  // that declared it, found when the type's metatable is built.
  bool (*destroyed)(const void* object) = nullptr;
  mutable const TypeInfo* destroyed_root = nullptr;

  // Host objects: an estimate of the memory one object holds outside Lua.
  // Lua sees only the small box; this paces its collector (PushObject).
  size_t (*host_bytes)(const void* object) = nullptr;

  // Value records.
  size_t value_size = 0;
  size_t value_align = 0;
  void (*value_destroy)(void*) = nullptr;                    // null: trivially destructible
  std::shared_ptr<void> (*value_move_out)(void*) = nullptr;  // for the release queue
  bool (*value_equal)(const void*, const void*) = nullptr;   // when T has ==

  const std::string& DisplayName() const { return full_name.empty() ? cpp_name : full_name; }
};

// The object in `b`, taken as `to`, when it is destroyed and `to` is neither
// the type that declared DestroyedWhen nor one of its bases: a Lua error.
void RefuseDestroyedSlow(const Box* b, const TypeInfo* to);
inline void RefuseDestroyed(const Box* b, const TypeInfo* to) {
  const TypeInfo* root = b->type->destroyed_root;
  if (root != nullptr && root != to &&
      root->destroyed(static_cast<const ObjectBox*>(b)->as_destroyed_root)) [[unlikely]]
    RefuseDestroyedSlow(b, to);
}

// "Tavik.Net.LuaRequest.Send": the name of a member in error messages.
std::string QualifiedName(const TypeInfo* owner, const std::string& member);

// Registry slots, created on first mention of a type and filled by
// registration. Implemented in type_registry.cpp.
TypeInfo& SlotFor(const std::type_info& type);
TypeInfo* FindRegistered(const std::type_info& type);

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo& info = SlotFor(typeid(T));
  return info;
}

// ---- Pushing boxes (boxes.cpp) --------------------------------------------

[[noreturn]] void ThrowNotRegistered(const TypeInfo& type);

// Throws ScriptError: "<what> is <the Lua value at idx>, expected <expected>".
[[noreturn]] void ThrowConversion(lua_State* L, int idx, std::string_view what,
                                  const std::string& expected);

// Pushes the object (reusing its userdata when Lua already holds it).
void PushObject(lua_State* L, const TypeInfo* type, void* ptr, const void* identity,
                std::shared_ptr<void> owner);

// Pushes a userdata for a value of `type` without metatable; construct the
// value at `storage`, then call FinishValue.
struct NewBox {
  Box* box;
  void* storage;
};
NewBox NewValue(lua_State* L, const TypeInfo* type);
void FinishValue(lua_State* L, const TypeInfo* type, NewBox made);

void PushEnum(lua_State* L, const TypeInfo* type, int64_t value);

// Name of the Lua value at idx for messages: a host type name or a Lua type.
std::string DescribeValue(lua_State* L, int idx);

}  // namespace scripting::detail
