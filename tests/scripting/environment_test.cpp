// Chunks, globals, typed function references, table references and print.

#include <gmock/gmock.h>

#include "engine/log.h"
#include "scripting/detail/stack_check.h"
#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using scripting::LuaError;
using scripting::LuaFunction;
using scripting::LuaTable;
using scripting::ScriptError;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(LuaTest, LuaErrorsInChunksCarryMessageAndTraceback) {
  try {
    env->DoString("local function inner() error('bad state') end\ninner()", "entry");
    FAIL() << "expected a LuaError";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.Message(), "entry:1: bad state");
    EXPECT_THAT(e.Traceback(), HasSubstr("stack traceback:"));
    EXPECT_THAT(e.Traceback(), HasSubstr("entry:2:"));
    EXPECT_THAT(e.what(), HasSubstr("bad state"));
  }
  try {
    env->DoString("x = = 1", "broken");
    FAIL() << "expected a syntax error";
  } catch (const LuaError& e) {
    EXPECT_THAT(e.Message(), StartsWith("broken:1:"));
  }
  try {
    // error() adds no position to a value that isn't a string, and this table has no __tostring,
    // so the message is a fixed text naming the type rather than the table's contents.
    env->DoString("error({code = 1})", "table");
    FAIL() << "expected a LuaError";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.Message(), "(error object is a table value)");
  }
  env->DoString("ok = true", "after");  // the state is fine afterwards
  EXPECT_TRUE(env->GetGlobal<bool>("ok"));
}

TEST_F(LuaTest, GlobalsReadAsTypedFunctionReferences) {
  Run(R"(
    function none() calls = (calls or 0) + 1 end
    function pause(b) paused = b end
    function greet(name) return "hi " .. name end
    function add(a, b) return a + b end
    function half(x) return x / 2 end
    function truthy() return 0 end
    function create(obj, class) return {owner = obj, class = class} end
  )");
  // Each reference here is a temporary, released at the end of its statement. `calls` starts as
  // nil, so `(calls or 0) + 1` leaves 1 after this single call.
  env->GetFunction<void()>("none")();
  env->GetFunction<void(bool)>("pause")(false);
  EXPECT_EQ(env->GetGlobal<int>("calls"), 1);
  EXPECT_FALSE(env->GetGlobal<bool>("paused"));
  EXPECT_EQ(env->GetFunction<std::string(std::string)>("greet")("ann"), "hi ann");
  EXPECT_EQ(env->GetFunction<int(int, int)>("add")(2, 3), 5);
  EXPECT_FLOAT_EQ(env->GetFunction<float(float)>("half")(3.0f), 1.5f);
  EXPECT_TRUE(env->GetFunction<bool()>("truthy")());  // Lua truth: 0 is true

  auto counter = std::make_shared<Counter>();
  LuaTable klass = env->NewTable();
  auto create = env->GetFunction<LuaTable(std::shared_ptr<Counter>, LuaTable)>("create");
  LuaTable made = create(counter, klass);
  // Both values make a round trip through Lua. Equality here is identity, so a copied table or a
  // newly wrapped Counter would fail even with equal contents.
  EXPECT_TRUE(made.Get<LuaTable>("class") == klass);
  EXPECT_EQ(made.Get<std::shared_ptr<Counter>>("owner"), counter);
}

TEST_F(LuaTest, MissingOrWrongGlobals) {
  // An absent global gives an empty function instead of an exception, which lets a caller test for
  // optional hooks. The empty result takes no reference, hence the count of 0.
  EXPECT_FALSE(env->GetFunction<void()>("LuaUpdate"));
  EXPECT_EQ(env->HeldReferences(), 0u);
  Run("notfn = 5  function int() return 1.5 end  function nothing() end");
  // A value of the wrong type is refused at lookup, before any call. The next two lookups succeed
  // and throw only when the result is converted: 1.5 is no int, and a function returning nothing
  // yields no string.
  EXPECT_THROW(env->GetFunction<void()>("notfn"), ScriptError);
  EXPECT_THROW(env->GetFunction<int()>("int")(), ScriptError);
  EXPECT_THROW(env->GetFunction<std::string()>("nothing")(), ScriptError);
  LuaFunction<void()> empty;
  EXPECT_THROW(empty(), ScriptError);
  // A global table whose __index raises: the error reaches C++ as LuaError.
  Run("setmetatable(_G, {__index = function(_, k) error('undefined global ' .. k) end})");
  // From here on, reading an absent global raises, so this step has to come after the LuaUpdate
  // lookup above, which expects an empty function.
  EXPECT_THROW(env->GetFunction<void()>("LuaFixedUpdate"), LuaError);
}

TEST_F(LuaTest, LuaErrorInsideACallbackIsAnExceptionAtTheCallSite) {
  Run("function cb(v) if v < 0 then error('negative: ' .. v) end return v end");
  auto cb = env->GetFunction<int(int)>("cb");
  EXPECT_EQ(cb(4), 4);
  try {
    cb(-2);
    FAIL() << "expected a LuaError";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.Message(), "test:1: negative: -2");
    EXPECT_THAT(e.Traceback(), HasSubstr("in function 'cb'"));
  }
  EXPECT_EQ(lua_gettop(env->State()), 0);  // nothing left behind on the stack
  // The reference outlives the failed call: one error does not invalidate the function or the
  // state.
  EXPECT_EQ(cb(1), 1);
}

TEST_F(LuaTest, CallbackHandedToTheHostInsideACoroutineOutlivesIt) {
  Run(R"(
    c = CS.Test.Counter()
    local co = coroutine.create(function()
      c:Keep(function(v) return v + 100 end)
      coroutine.yield()
    end)
    coroutine.resume(co)
    coroutine.resume(co)
    co = nil
    collectgarbage()
    CS.Test.Counter.Instance = c
  )");
  // The second resume runs the coroutine to its end, and the collection can then free its thread.
  // The stored reference must therefore not call through that thread's lua_State; 1 + 100 gives
  // 101.
  EXPECT_EQ(instance->stored(1), 101);
  instance->stored.Reset();
}

TEST_F(LuaTest, TableReferencesCompareByRawIdentity) {
  Run(R"(
    a = {}
    b = setmetatable({}, {__eq = function() return true end})
    c = setmetatable({}, getmetatable(b))
    alias = a
  )");
  EXPECT_TRUE(env->GetGlobal<LuaTable>("a") == env->GetGlobal<LuaTable>("alias"));
  EXPECT_FALSE(env->GetGlobal<LuaTable>("a") == env->GetGlobal<LuaTable>("b"));
  // b and c share a metatable whose __eq returns true, so Lua's own == would call them equal. The
  // C++ comparison has to ignore it to agree with the hash.
  EXPECT_FALSE(env->GetGlobal<LuaTable>("b") == env->GetGlobal<LuaTable>("c"));  // no __eq
  std::hash<LuaTable> hash;
  // The two references are obtained separately, yet equal keys must hash alike or unordered
  // containers would miss them.
  EXPECT_EQ(hash(env->GetGlobal<LuaTable>("a")), hash(env->GetGlobal<LuaTable>("alias")));
}

TEST_F(LuaTest, TableFieldsHonourMetatables) {
  Run(R"(
    Class = {Update = function(self) self.ticks = (self.ticks or 0) + 1 end}
    Class.__index = Class
    obj = setmetatable({}, Class)
    guarded = setmetatable({}, {__index = function() error('no such key') end})
  )");
  auto obj = env->GetGlobal<LuaTable>("obj");
  auto update = obj.Get<LuaFunction<void(LuaTable)>>("Update");  // found through __index
  ASSERT_TRUE(update);
  // The first call finds no `ticks` in obj or Class and writes 1 into obj itself; the second reads
  // that 1 and writes 2.
  update(obj);
  update(obj);
  EXPECT_EQ(obj.Get<int>("ticks"), 2);
  EXPECT_FALSE(obj.Get<LuaFunction<void(LuaTable)>>("Start"));
  obj.Set("name", std::string("box"));
  EXPECT_EQ(Eval<std::string>("obj.name"), "box");
  // A present value of the wrong type is a conversion failure, ScriptError, while an error raised
  // by __index during the read arrives as LuaError.
  EXPECT_THROW(obj.Get<int>("name"), ScriptError);
  EXPECT_THROW(env->GetGlobal<LuaTable>("guarded").Get<int>("x"), LuaError);
  Run("arr = {5, 6, 7}");
  auto arr = env->GetGlobal<LuaTable>("arr");
  EXPECT_EQ(arr.Length(), 3u);
  // Integer keys keep Lua's counting from 1, so key 2 is the middle element.
  EXPECT_EQ(arr.Get<int>(2), 6);
}

TEST_F(LuaTest, PrintWritesOneEngineLogLine) {
  engine::LogCapture capture;
  Run(R"(
    print("score", 12, nil, true)
    print(setmetatable({}, {__tostring = function() return "custom" end}))
    print("two\nlines")
    print()
  )");
  // One entry per print call: arguments are joined by tabs, an embedded newline does not split the
  // entry, and a call without arguments still logs an empty one.
  EXPECT_THAT(capture.Lines(), ElementsAre("score\t12\tnil\ttrue", "custom", "two\nlines", ""));
  EXPECT_THAT(
      LuaErrorOf("print(setmetatable({}, {__tostring = function() error('tostring failed') end}))"),
      HasSubstr("tostring failed"));
}

TEST(StackCheckTest, AnUnexpectedChangeOfTheLuaStackStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled into debug builds only";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  scripting::LuaEnvironment env;
  lua_State* L = env.State();
  {
    // The check compares the stack when its scope ends, so the braces decide when it runs. One
    // push matches the expected change of 1 and passes silently.
    const scripting::detail::StackCheck expected(L, 1);
    lua_pushnil(L);
  }
  lua_settop(L, 0);
  // Two pushes against an expected one trip the check at the inner closing brace. The statement
  // runs in a child process, so this process survives.
  EXPECT_DEATH(
      {
        const scripting::detail::StackCheck expected(L, 1);
        lua_pushnil(L);
        lua_pushnil(L);
      },
      "unexpected amount");
#endif
}

}  // namespace
}  // namespace scripting_test
