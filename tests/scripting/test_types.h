#pragma once
// Host types registered for the binding tests, and a fixture with a fresh
// environment.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scripting/scripting.h"
#include "tests/support/lua_eval.h"

namespace scripting_test {

enum class Kind { Red = 1, Green = 2, Blue = 4 };
enum class Level : uint8_t { Low = 1, High = 200 };

struct Vec2 {
  float x = 0;
  float y = 0;
  Vec2() = default;
  Vec2(float ax, float ay) : x(ax), y(ay) {}
  float Sum() const { return x + y; }
  Vec2 Scaled(float f) const { return {x * f, y * f}; }
  Vec2 Divided(float f) const { return {x / f, y / f}; }
  bool operator==(const Vec2&) const = default;
  static inline int additions = 0;  // calls of its + operator
};

// A record whose comparison, host code run by Lua's ==, can fail.
struct Fragile {
  int v = 0;
  explicit Fragile(int value) : v(value) {}
  bool operator==(const Fragile& other) const {
    if (v < 0 || other.v < 0) throw std::runtime_error("cannot compare a broken record");
    return v == other.v;
  }
};

// A record with one constructor of two parameters.
struct Span {
  int from = 0;
  int to = 0;
  Span(int f, int t) : from(f), to(t) {}
};

// A record with members that own memory (released through the queue).
struct Record {
  std::string name;
  std::vector<uint8_t> payload;
  int code = 0;
};

// Counts live instances so tests can see exactly when a release happens.
struct Tracked {
  static inline int live = 0;
  static inline int destroyed_during_gc = 0;
  static inline bool in_gc = false;
  int id;
  explicit Tracked(int i = 0) : id(i) { ++live; }
  ~Tracked() {
    --live;
    if (in_gc) ++destroyed_during_gc;
  }
};

// Counts destructor runs of a C++ local that sits on a frame between Lua calls.
struct Guard {
  static inline int destroyed = 0;
  ~Guard() { ++destroyed; }
};

struct Counter {
  int value = 0;
  int calls = 0;
  std::string last;
  Vec2 pos{1, 2};
  Kind kind = Kind::Green;
  scripting::HostList<int> list = scripting::MakeHostList<int>({10, 20, 30});
  scripting::LuaFunction<int(int)> stored;
  std::function<int(int)> transform;
  std::weak_ptr<Counter> partner;  // nullable from Lua; weak, as Lua may make it the counter itself

  int Add(int a) {
    ++calls;
    return value += a;
  }
  int Add(int a, int b) {
    ++calls;
    return value += a + b;
  }
  int Add(const std::string& s) {
    ++calls;
    last = s;
    return value += static_cast<int>(s.size());
  }
  int Value() const { return value; }
  void SetValue(int v) { value = v; }
  const std::string& Last() const { return last; }
  void SetLast(const std::string& s) { last = s; }
};

struct Base {
  virtual ~Base() = default;
  virtual std::string Name() const { return "base"; }
  std::string BaseOnly() const { return "from base"; }
};

struct Derived : Base {
  std::string Name() const override { return "derived"; }
  int Extra() const { return 7; }
};

// A host object its owner can empty while Lua holds it (DestroyedWhen on
// Vessel), and a kind of it with members of its own.
struct Vessel {
  virtual ~Vessel() = default;
  bool Emptied() const { return emptied; }
  bool emptied = false;
  std::string label = "vessel";
};

struct Jar : Vessel {
  int Contents() const { return contents; }
  void PourInto(Jar& other) {
    other.contents += contents;
    contents = 0;
  }
  int contents = 5;
};

struct Unregistered {};

inline int static_level = 3;
inline const int static_version = 7;
inline std::shared_ptr<Counter> instance;
inline int register_runs = 0;
// Host code that Lua runs through CS.Globals.RunHook().
inline std::function<void()> hook;

// Registers every test type; safe to call many times.
void RegisterTestTypes();

class LuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    Tracked::live = 0;
    Tracked::destroyed_during_gc = 0;
    Guard::destroyed = 0;
    instance.reset();
    hook = nullptr;
    env = std::make_unique<scripting::LuaEnvironment>();
  }
  void TearDown() override {
    hook = nullptr;
    instance.reset();
    env.reset();
  }

  // tests/support/lua_eval.h on this environment.
  void Run(const std::string& code) { testsupport::RunLua(*env, code); }
  template <class T>
  T Eval(const std::string& code) {
    return testsupport::EvalLua<T>(*env, code);
  }
  std::string LuaErrorOf(const std::string& code) { return testsupport::LuaErrorOf(*env, code); }

  std::unique_ptr<scripting::LuaEnvironment> env;
};

}  // namespace scripting_test
