// Calls from Lua into host members: overloads, conversions and errors.

#include <gmock/gmock.h>

#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs Lua chunks against bound host types and checks which overload is chosen, how arguments and
// results convert, and what text a failed call carries. Tests usually create globals such as c
// with Run, read values back through Eval, and get a failed chunk's message from LuaErrorOf.
// Globals and host objects keep their state across those calls within a test, so many expected
// numbers build on earlier lines and the statements can't be reordered freely.
TEST_F(LuaTest, OverloadIsPickedByArityAndArgumentTypes) {
  Run("c = CS.Test.Counter()");
  // The counter carries its total from call to call: 5, then 5 + 1 + 2 = 8, then the four-letter
  // string adds 4 to give 12.
  EXPECT_EQ(Eval<int>("c:Add(5)"), 5);
  EXPECT_EQ(Eval<int>("c:Add(1, 2)"), 8);
  EXPECT_EQ(Eval<int>("c:Add('four')"), 12);
  EXPECT_EQ(Eval<int>("c.calls"), 3);
  // Constructor forms: () and the factory (int).
  EXPECT_EQ(Eval<int>("CS.Test.Counter(41):Add(1)"), 42);
  EXPECT_EQ(Eval<double>("CS.Test.Vec2(1.5, 2):Sum()"), 3.5);
  EXPECT_EQ(Eval<double>("CS.Test.Vec2():Sum()"), 0.0);
}

TEST_F(LuaTest, ArgumentsThatFitNoFormRaiseAnErrorNamingTheMemberAndCallNothing) {
  Run("c = CS.Test.Counter()");
  struct Case {
    const char* code;
    const char* expected;
  };
  // Where several forms exist, no single argument can be blamed, so the message lists what was
  // passed. Sum3 with the right number of arguments can point at one position, here #3. 1.5 is
  // refused because it has no exact int32 value.
  const Case cases[] = {
      {"c:Add(1.5)", "no form of 'Test.Counter.Add' takes (number 1.5)"},
      {"c:Add()", "no form of 'Test.Counter.Add' takes ()"},
      {"c:Add(1, 2, 3)", "'Test.Counter.Add'"},
      {"c:Add(true)", "takes (boolean); its forms are (int32), (int32, int32), (string)"},
      {"c:Add({})", "takes (table)"},
      {"CS.Test.Vec2('a', 'b')", "no form of constructor of 'Test.Vec2'"},
      {"CS.Test.Counter.Sum3(1, 2)", "'Test.Counter.Sum3'"},
      {"CS.Test.Counter.Sum3(1, 2, 'x')",
       "bad argument #3 to 'Test.Counter.Sum3' (int32 expected, got string)"},
      {"c.Add(1)", "call methods with ':'"},
      {"c:Apply(5)", "bad argument #1 to 'Test.Counter.Apply' (function? expected, got number 5)"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(LuaErrorOf(c.code), HasSubstr(c.expected)) << c.code;
  }
  // The rejected calls all used this one counter, so both fields still being 0 shows that no body
  // ran, not even partly.
  EXPECT_EQ(Eval<int>("c.calls"), 0);
  EXPECT_EQ(Eval<int>("c.Value"), 0);
}

TEST_F(LuaTest, TheFirstArgumentThatDoesNotFitIsTheOneNamed) {
  Run("c = CS.Test.Counter()");
  struct Case {
    const char* code;
    const char* expected;
  };
  // Arguments after the first misfit are wrong as well, so a check that ran from the right would
  // be caught: Sum3(1, 'b', 'c') must name #2, not #3. The last two cases put a wrong value in the
  // object's place and expect self to be reported ahead of the other arguments.
  const Case cases[] = {
      {"CS.Test.Counter.Sum3('a', 'b', 'c')", "bad argument #1 to 'Test.Counter.Sum3'"},
      {"CS.Test.Counter.Sum3(1, 'b', 'c')", "bad argument #2 to 'Test.Counter.Sum3'"},
      {"CS.Test.Span('a', 'b')", "bad argument #1 to constructor of 'Test.Span'"},
      {"CS.Test.Span(1, 'b')", "bad argument #2 to constructor of 'Test.Span'"},
      {"c.Share('a', 'b')", "bad self for 'Test.Counter.Share'"},
      {"debug.getmetatable(c).__newindex(1, 'Shout', 2)", "bad self for 'Test.Counter.Shout'"},
  };
  for (const Case& e : cases) EXPECT_THAT(LuaErrorOf(e.code), HasSubstr(e.expected)) << e.code;
  EXPECT_EQ(Eval<int>("CS.Test.Span(2, 5).to"), 5);
}

TEST_F(LuaTest, MissingTrailingArgumentsAreNilWhereTheParameterTakesNil) {
  Run("c = CS.Test.Counter(1)  other = CS.Test.Counter(10)");
  // The total runs on through these calls: 1 + 2 = 3, then 3 + 1 = 4, and the callback at the end
  // doubles 14 to 28.
  EXPECT_EQ(Eval<int>("c:Options(2)"), 3);
  EXPECT_EQ(Eval<int>("c:Options(1, 'named')"), 4);
  EXPECT_EQ(Eval<std::string>("c.Last"), "named");
  EXPECT_EQ(Eval<int>("c:Options(1, nil, other)"), 14);
  EXPECT_EQ(Eval<int>("c:Options(0, nil, nil, function(v) return v * 2 end)"), 28);
  struct Case {
    const char* code;
    const char* expected;
  };
  // Only parameters that take nil may be left out, and extra arguments are refused rather than
  // dropped. The dot call c.Options() passes no object at all, which is why its message ends in
  // "on no value".
  const Case cases[] = {
      {"c:Options()", "no form of 'Test.Counter.Options' takes ()"},
      {"c:Options(1, 'x', nil, nil, 5)", "no form of 'Test.Counter.Options' takes (number 1, "},
      {"c:Options(1, 2)", "bad argument #2 to 'Test.Counter.Options' (string? expected"},
      {"CS.Test.Counter.Then(1)", "no form of 'Test.Counter.Then' takes (number 1)"},
      {"c.Options()", "no form of 'Test.Counter.Options' takes () on no value"},
  };
  for (const Case& e : cases) EXPECT_THAT(LuaErrorOf(e.code), HasSubstr(e.expected)) << e.code;
  // An explicit nil is accepted in first place here, whereas leaving out the second argument, as
  // in Then(1) above, is an error.
  EXPECT_EQ(Eval<int>("CS.Test.Counter.Then(nil, 2)"), 2);
}

TEST_F(LuaTest, NilIsNeverTheObjectOfAnInstanceMethod) {
  Run("c = CS.Test.Counter(4)");
  EXPECT_EQ(Eval<int>("c:Peek()"), 4);
  EXPECT_EQ(Eval<int>("c:Share(1)"), 5);
  struct Case {
    const char* code;
    const char* expected;
  };
  // An explicit nil object and a missing one give different messages: c.Peek(nil) has a bad self,
  // while c.Peek() matches no form. Describe is reached through a Derived object but reported
  // under Base.
  const Case cases[] = {
      {"c.Peek(nil)", "bad self for 'Test.Counter.Peek' (Test.Counter expected, got nil)"},
      {"c.Share(nil, 1)", "bad self for 'Test.Counter.Share' (Test.Counter expected, got nil)"},
      {"CS.Test.Shapes.Derived().Describe(nil)", "bad self for 'Test.Shapes.Base.Describe'"},
      {"c.Peek()", "no form of 'Test.Counter.Peek' takes () on no value"},
  };
  for (const Case& e : cases) EXPECT_THAT(LuaErrorOf(e.code), HasSubstr(e.expected)) << e.code;
  // The extension class form takes nil where its function does.
  EXPECT_EQ(Eval<std::string>("CS.Test.ShapeExtensions.Describe(nil)"), "none");
}

// A parameter that can hold null (pointer, shared_ptr, host list, C string)
// takes nil only where its declaration says so; list entries never do.
TEST_F(LuaTest, NilReachesAnObjectParameterOnlyWhereDeclaredNullable) {
  Run("c = CS.Test.Counter(1)  other = CS.Test.Counter(10)  many = CS.Test.Counter.Many()");
  struct Case {
    const char* code;
    const char* expected;
  };
  // A type shown with a question mark takes nil but still refuses other types, as Options does
  // with 5. The hole in {c, nil, other} makes the whole argument fail instead of shortening the
  // list. many:Add(c) comes first so that entry 0 exists and the error is about the nil value, not
  // the index.
  const Case cases[] = {
      {"c:Merge(nil)", "bad argument #1 to 'Test.Counter.Merge' (Test.Counter expected, got nil)"},
      {"c:Merge()", "no form of 'Test.Counter.Merge' takes ()"},
      {"c:MergeFrom(nil)", "bad argument #1 to 'Test.Counter.MergeFrom' (Test.Counter expected"},
      {"CS.Test.Counter.CountOf(nil)", "(List<int32> expected, got nil)"},
      {"CS.Test.Counter.Length(nil)", "(string expected, got nil)"},
      {"c.list = nil", "bad value for 'Test.Counter.list' (List<int32> expected, got nil)"},
      {"CS.Test.Counter.Instance = nil", "bad value for 'Test.Counter.Instance'"},
      {"c:Options(1, nil, 5)", "bad argument #3 to 'Test.Counter.Options' (Test.Counter? expected"},
      {"many:Add(nil)", "bad argument #1 to 'List<Test.Counter>.Add' (Test.Counter expected"},
      {"many:Add(c) many[0] = nil", "bad value for a List<Test.Counter> entry"},
      {"CS.Test.Counter.Total({c, nil, other})", "bad argument #1 to 'Test.Counter.Total'"},
      {"c.partner = 5", "bad value for 'Test.Counter.partner' (Test.Counter? expected, got number"},
  };
  for (const Case& e : cases) EXPECT_THAT(LuaErrorOf(e.code), HasSubstr(e.expected)) << e.code;
  EXPECT_EQ(Eval<int>("c.Value"), 1) << "nothing was called";
  // Merge brings c from 1 to 11 and MergeFrom from 11 to 21, so the Total below is 21 + 10 = 31.
  EXPECT_EQ(Eval<int>("c:Merge(other) + c:MergeFrom(other)"), 11 + 21);
  EXPECT_EQ(Eval<int>("CS.Test.Counter.Total({c, other})"), 31);
  EXPECT_TRUE(Eval<bool>("c.partner = other c.partner = nil return c.partner == nil"));
}

TEST_F(LuaTest, IntegerParametersTakeOnlyIntegralNumbersInRange) {
  struct Case {
    const char* call;
    bool fits;
  };
  // Values are tried on both sides of each limit, and the Lua subtype doesn't matter as long as
  // the value is integral. Lua's ^ yields a float: 2^63 is one past the int64 maximum and is
  // refused, while 2^63 - 1024 is the largest double below it and fits. 2^53 + 1 rounds back to
  // 2^53 in float arithmetic, so it fits too.
  const Case cases[] = {
      {"Narrow(127)", true},
      {"Narrow(-128)", true},
      {"Narrow(128)", false},
      {"Narrow(-129)", false},
      {"Narrow(3.0)", true},
      {"Narrow(2.5)", false},
      {"Narrow('5')", false},
      {"Narrow(0/0)", false},
      {"Narrow(math.huge)", false},
      {"Narrow(nil)", false},
      {"Unsigned(-1)", false},
      {"Unsigned(4294967295)", true},
      {"Unsigned(4294967296)", false},
      {"Wide(math.maxinteger)", true},
      {"Wide(2^63)", false},
      {"Wide(-2^63)", true},
      {"Sum3(1, 2, 2^31)", false},
      {"Sum3(1, 2, -2^31)", true},
      {"Wide(2^53)", true},
      {"Wide(2^53 + 1)", true},
      {"Wide(2^63 - 1024)", true},
      {"Wide(-math.huge)", false},
      {"Narrow(-0.0)", true},
      {"Unsigned(-0.0)", true},
      {"Unsigned(2^32 - 1)", true},
      {"Wide(1e300)", false},
  };
  for (const Case& c : cases) {
    const std::string error = LuaErrorOf(std::string("CS.Test.Counter.") + c.call);
    if (c.fits) {
      // LuaErrorOf gives an empty string when the chunk succeeds.
      EXPECT_EQ(error, "") << c.call;
    } else {
      EXPECT_THAT(error, HasSubstr("expected")) << c.call;
    }
  }
  EXPECT_EQ(Eval<int>("CS.Test.Counter.Narrow(-7.0)"), -7);
  EXPECT_EQ(Eval<int64_t>("CS.Test.Counter.Wide(math.mininteger)"), INT64_MIN);
  EXPECT_EQ(Eval<int64_t>("CS.Test.Counter.Wide(2^53)"), int64_t{1} << 53);
  // -0.0 is a float in Lua; after the trip through int64 it comes back with the integer subtype.
  EXPECT_TRUE(Eval<bool>("math.type(CS.Test.Counter.Wide(-0.0)) == 'integer'"));
  // Results of Lua functions read as integers follow the same rule.
  Run("function big() return 2^31 end  function whole() return 8.0 end");
  // 2^31 is one more than int32 can hold, so the read throws instead of wrapping. The same
  // function read as int64_t below returns the value.
  EXPECT_THROW(env->GetFunction<int32_t()>("big")(), scripting::ScriptError);
  EXPECT_EQ(env->GetFunction<int64_t()>("big")(), int64_t{1} << 31);
  EXPECT_EQ(env->GetFunction<int8_t()>("whole")(), 8);
}

TEST_F(LuaTest, StrictScalarParameters) {
  // Lua's truthiness is not applied: nil does not become false, nor 0 true.
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.Flag(nil)"), HasSubstr("bool expected, got nil"));
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.Flag(0)"), HasSubstr("bool expected"));
  // Lua's own string functions would turn 12 into "12"; a bound string parameter does not.
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.Text(12)"), HasSubstr("string expected, got number 12"));
  EXPECT_TRUE(Eval<bool>("CS.Test.Counter.Flag(false)"));
  EXPECT_EQ(Eval<std::string>("CS.Test.Counter.Text('hi')"), "hi!");
}

TEST_F(LuaTest, HostExceptionBecomesALuaErrorWithItsMessage) {
  // pcall gets the bare function, so the object has to be passed by hand as its first argument.
  Run(R"(
    c = CS.Test.Counter()
    ok, err = pcall(c.Fail, c, "disk full")
  )");
  EXPECT_FALSE(env->GetGlobal<bool>("ok"));
  EXPECT_THAT(env->GetGlobal<std::string>("err"), HasSubstr("host failure: disk full"));
  // Called from a Lua function, the error carries the caller's position.
  EXPECT_THAT(LuaErrorOf("c:Fail('x')"), HasSubstr("test:1: host failure: x"));
  // The state is usable afterwards.
  EXPECT_EQ(Eval<int>("c:Add(2)"), 2);
}

TEST_F(LuaTest, LuaErrorInsideACallbackOfAHostMethodReachesTheLuaCaller) {
  Run("c = CS.Test.Counter(1)");
  // The error starts in Lua, crosses the host's Apply and comes out in the calling chunk. The 1 in
  // the text is the counter's value handed to the callback.
  EXPECT_THAT(LuaErrorOf("c:Apply(function(v) error('inner ' .. v) end)"), HasSubstr("inner 1"));
  EXPECT_EQ(Eval<int>("c:Apply(function(v) return v + 10 end)"), 11);
}

TEST_F(LuaTest, CppFramesBetweenLuaCallsAreUnwoundByDestructors) {
  // Lua -> host (owns a Guard and a heap string) -> Lua error: the error
  // travels as a C++ exception through the host frame, whose destructors run.
  Run("c = CS.Test.Counter(1)");
  EXPECT_THAT(LuaErrorOf("c:ApplyGuarded(function() error('boom') end)"), HasSubstr("boom"));
  EXPECT_EQ(Guard::destroyed, 1);
  // Nested: host -> Lua -> host -> Lua error, caught in the innermost Lua.
  Run(R"(
    depth = c:ApplyGuarded(function(v)
      local ok = pcall(c.ApplyGuarded, c, function() error('deep') end)
      return ok and -1 or 5
    end)
  )");
  // The 5 is returned only when the inner pcall reports failure, so the deep error stopped there
  // and the outer host call returned normally.
  EXPECT_EQ(env->GetGlobal<int>("depth"), 5);
  // One guard from the first call plus one each for the outer and inner nested calls makes 3.
  EXPECT_EQ(Guard::destroyed, 3);
}

TEST_F(LuaTest, AStdFunctionHoldingALuaFunctionGivesTheSameFunctionBack) {
  Run(R"(
    c = CS.Test.Counter()
    f = function(v) return v + 1 end
    c.transform = f
  )");
  // rawequal demands the very same function, so a wrapper that merely behaves like f would fail.
  EXPECT_TRUE(Eval<bool>("rawequal(c.transform, f)"));
  // Storing c in Instance lets the C++ side reach the same counter through instance.
  Run("CS.Test.Counter.Instance = c");
  EXPECT_EQ(instance->transform(1), 2);
  Run("c.transform = nil");
  EXPECT_TRUE(Eval<bool>("c.transform == nil"));
  // A C++ lambda has no Lua function behind it to hand back, so reading the field raises an error.
  instance->transform = [](int v) { return v; };
  EXPECT_THAT(LuaErrorOf("return c.transform"), HasSubstr("holds a host function"));
}

TEST_F(LuaTest, CallbackAsStdFunctionIsCalledWithTheDeclaredShape) {
  Run(R"(
    seen = {}
    c = CS.Test.Counter(3)
    c:Each(function(s) seen[#seen + 1] = s end)
  )");
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ',')"), "a:3,b");
  EXPECT_EQ(env->HeldReferences(), 0u);  // the std::function let go after the call
}

TEST_F(LuaTest, ByteArraysAreLuaStringsWithEmbeddedZeros) {
  Run(R"(
    input = "a\0b\0\0c\255"
    out = CS.Test.Counter.Reverse(input)
  )");
  // The input is seven bytes: a, 0, b, 0, 0, c, 255. A conversion that stopped at the first zero
  // would keep only one.
  EXPECT_EQ(Eval<int>("#out"), 7);
  EXPECT_TRUE(Eval<bool>(R"(out == "\255c\0\0b\0a")"));
  // Through a record field, in both directions.
  Run(R"(
    r = CS.Test.Record()
    r.payload = "\0\1\2"
    back = r.payload
  )");
  EXPECT_TRUE(Eval<bool>(R"(back == "\0\1\2")"));
  // Through a callback's argument and result.
  Run(R"(function echo(s) return s .. "\0" end)");
  // The explicit length 3 is needed because a std::string built from the bare literal would end at
  // its first zero.
  const std::string echoed =
      env->GetFunction<std::string(std::string)>("echo")(std::string("x\0y", 3));
  EXPECT_EQ(echoed, std::string("x\0y\0", 4));
}

TEST_F(LuaTest, NilCrossesAsNullAndEmptyOptional) {
  Run("c = CS.Test.Counter()");
  EXPECT_TRUE(Eval<bool>("c:Nothing() == nil"));
  EXPECT_TRUE(Eval<bool>("c:MaybeName() == nil"));
  // The optional name is empty until Add is given a string, which then becomes the name.
  Run("c:Add('named')");
  EXPECT_EQ(Eval<std::string>("c:MaybeName()"), "named");
  EXPECT_TRUE(Eval<bool>("CS.Test.ShapeExtensions.Describe(nil) == 'none'"));
}

TEST_F(LuaTest, UnregisteredTypeReturnedToLuaIsALuaError) {
  Run("c = CS.Test.Counter()");
  EXPECT_THAT(LuaErrorOf("c:Foreign()"), HasSubstr("is not registered"));
}

}  // namespace
}  // namespace scripting_test
