// describe(): Lua values as text for people, the same in every run.

#include <gmock/gmock.h>

#include "scripting/value_description.h"
#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using ::testing::HasSubstr;

class DescribeTest : public LuaTest {
 protected:
  // The text describe() gives for the value of a Lua expression, the
  // expression evaluated after `setup` ran.
  std::string Describe(const std::string& expression, const std::string& setup = "") {
    Run(setup);
    return Eval<std::string>("describe(" + expression + ")");
  }
};

TEST_F(DescribeTest, PlainValuesAsLuaWritesThem) {
  struct Case {
    const char* expression;
    const char* text;
  };
  const Case cases[] = {
      {"nil", "nil"},
      {"true", "true"},
      {"42", "42"},
      {"-0.5", "-0.5"},
      {"3.0", "3.0"},
      {"1/0", "inf"},
      {"'plain'", "\"plain\""},
      {"'say \"hi\"\\n\\tback\\\\slash'", R"("say \"hi\"\n\tback\\slash")"},
      {"'\\0\\27'", R"("\0\27")"},
      {"'héllo'", "\"héllo\""},
      {"{}", "{}"},
      {"coroutine.create(function() end)", "thread"},
      {"print", "function (host)"},
      {"CS.Test.Vec2", "host type Test.Vec2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Describe(c.expression), c.text);
  }
  Run("function Named()\nend");
  EXPECT_EQ(Describe("Named"), "function test:1") << "a Lua function says where it is defined";
}

TEST_F(DescribeTest, TablesListTheArrayThenSortedKeys) {
  struct Case {
    const char* expression;
    const char* text;
  };
  const Case cases[] = {
      {"{1, 2, 3}", "{1, 2, 3}"},
      {"{'a', nil, 'c'}", "{\"a\", [3] = \"c\"}"},  // the array part ends at the hole
      {"{z = 1, a = 2, m = 3}", "{a = 2, m = 3, z = 1}"},
      {"{[10] = 'x', [2.5] = 'y', [-1] = 'z', 'first'}",
       "{\"first\", [-1] = \"z\", [2.5] = \"y\", [10] = \"x\"}"},
      {"{[true] = 1, b = 2, [3] = 3, ['with space'] = 4, ['end'] = 5}",
       "{[3] = 3, b = 2, [\"end\"] = 5, [\"with space\"] = 4, [true] = 1}"},
      {"{list = {1, {2}}, empty = {}}", "{empty = {}, list = {1, {2}}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Describe(c.expression), c.text);
  }
}

TEST_F(DescribeTest, LongTablesTakeALineAnEntryIndentedByDepth) {
  EXPECT_EQ(Describe("t", R"(t = {
    name = "a fairly long name for a level",
    board = {rows = 8, columns = 8, cells = {"a long cell text", "another long cell text", 3}},
  })"),
            "{\n"
            "  board = {\n"
            "    cells = {\"a long cell text\", \"another long cell text\", 3},\n"
            "    columns = 8,\n"
            "    rows = 8\n"
            "  },\n"
            "  name = \"a fairly long name for a level\"\n"
            "}");
}

// Tables reached twice are labelled where first written, by traversal order,
// whether the second path is a cycle or a second reference.
TEST_F(DescribeTest, CyclesAndSharedTablesAreLabelledNotRepeated) {
  EXPECT_EQ(Describe("t", "t = {} t.self = t"), "<1>{self = <table 1>}");
  EXPECT_EQ(Describe("a", "a = {name = 'a'} b = {name = 'b', back = a} a.next = b"),
            "<1>{name = \"a\", next = {back = <table 1>, name = \"b\"}}");
  EXPECT_EQ(Describe("{x = shared, y = shared, z = {}}", "shared = {1}"),
            "{x = <1>{1}, y = <table 1>, z = {}}");
  // A table as its own key.
  EXPECT_EQ(Describe("k", "k = {} k[k] = true"), "<1>{[<table 1>] = true}");
}

TEST_F(DescribeTest, DepthLimitStopsAtNestedTables) {
  const std::string setup = "deep = {1, {2, {3, {4, {5, {6}}}}}}";
  EXPECT_EQ(Describe("deep", setup), "{1, {2, {3, {4, {...}}}}}") << "four levels by default";
  EXPECT_EQ(Describe("deep, 1"), "{1, {...}}");
  EXPECT_EQ(Describe("deep, 6"), "{1, {2, {3, {4, {5, {6}}}}}}");
  EXPECT_EQ(Describe("deep, 0"), "{1, {...}}") << "at least the value itself";
  EXPECT_EQ(Describe("{}, 1"), "{}");
  // A table seen first below the limit is still written in full higher up.
  EXPECT_EQ(Describe("{{{s}}, s}, 2", "s = {'shared'}"), "{{{...}}, {\"shared\"}}");
}

TEST_F(DescribeTest, HostValuesByTypeAndText) {
  struct Case {
    const char* expression;
    const char* text;
  };
  const Case cases[] = {
      {"CS.Test.Vec2(1, 2)", "Test.Vec2 (1, 2)"},  // its own text
      {"CS.Test.Span(1, 2)", "Test.Span"},         // no text of its own
      {"CS.Test.Kind.Green", "Test.Kind.Green"},   // an enumeration member
      {"{v = CS.Test.Vec2(3, 4)}", "{v = Test.Vec2 (3, 4)}"},
      {"CS.Test.Jar()", "Test.Jar"},  // an object without a name
      {"{[CS.Test.Kind.Red] = 1}", "{[Test.Kind.Red] = 1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Describe(c.expression), c.text);
  }
  EXPECT_EQ(Describe("jar", "jar = CS.Test.Jar() CS.Test.Vessel.Empty(jar)"),
            "Test.Jar (destroyed)");
}

// Entries are read raw: a table whose metatable would fail or lie is
// written as it holds, and no metamethod runs.
TEST_F(DescribeTest, MetatablesAreNotConsulted) {
  EXPECT_EQ(Describe("t", R"(
    calls = 0
    t = setmetatable({real = 1}, {
      __index = function() calls = calls + 1 error('no reading') end,
      __pairs = function() calls = calls + 1 error('no pairs') end,
      __tostring = function() calls = calls + 1 return 'lies' end,
    }))"),
            "{real = 1}");
  EXPECT_EQ(Eval<int>("calls"), 0);
}

TEST_F(DescribeTest, WorksOnTheStackFromCpp) {
  lua_State* L = env->State();
  Run("value = {1, {2}}");
  lua_getglobal(L, "value");
  const int top = lua_gettop(L);
  EXPECT_EQ(scripting::DescribeLuaValue(L, -1, 1), "{1, {...}}");
  EXPECT_EQ(lua_gettop(L), top) << "the stack is left as it was";
  lua_pop(L, 1);
  EXPECT_THAT(LuaErrorOf("describe(1, 'deep')"), HasSubstr("number expected"));
}

}  // namespace
}  // namespace scripting_test
