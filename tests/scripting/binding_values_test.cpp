// Members and the kinds of host values: properties, statics, value records,
// enumerations, lists, inheritance and extensions.

#include <gmock/gmock.h>

#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using ::testing::HasSubstr;

// Unknown members are treated differently by direction: reading one gives nil, as with a Lua
// table, but writing one is an error, so a misspelt assignment cannot pass unnoticed.
TEST_F(LuaTest, PropertiesAndFieldsReadWriteAndReadOnly) {
  Run(R"(
    c = CS.Test.Counter()
    c.Value = 21
  )");
  EXPECT_EQ(Eval<int>("c.Value"), 21);
  EXPECT_EQ(Eval<int>("c.Doubled"), 42);
  EXPECT_THAT(LuaErrorOf("c.Doubled = 1"), HasSubstr("'Test.Counter.Doubled' is read-only"));
  EXPECT_THAT(LuaErrorOf("c.calls = 1"), HasSubstr("'Test.Counter.calls' is read-only"));
  EXPECT_THAT(LuaErrorOf("c.Value = 'x'"),
              HasSubstr("bad value for 'Test.Counter.Value' (int32 expected, got string)"));
  EXPECT_THAT(LuaErrorOf("c.nonsense = 1"), HasSubstr("has no writable member 'nonsense'"));
  EXPECT_TRUE(Eval<bool>("c.nonsense == nil"));
  // The refused writes above left the value at 21.
  EXPECT_EQ(Eval<int>("c.Value"), 21);
  // Accessors taking and returning strings by reference, as members and as lambdas.
  Run("c.Last = string.rep('long text ', 10)");  // past the short-string buffer
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "long text ";
  EXPECT_EQ(Eval<std::string>("c.Last"), expected);
  Run("c.Shout = 'ab'");
  // The text read back differs from the 'ab' written, which shows that the accessor code ran and
  // the string was not merely stored.
  EXPECT_EQ(Eval<std::string>("c.Shout"), "abab!");
  EXPECT_THAT(LuaErrorOf("c.Last = 5"), HasSubstr("string expected, got number 5"));
}

TEST_F(LuaTest, ClassWideMembers) {
  EXPECT_EQ(Eval<int>("CS.Test.Counter.Level"), 3);
  Run("CS.Test.Counter.Level = 9");
  // The Lua assignment went straight to the C++ variable.
  EXPECT_EQ(static_level, 9);
  // The variable outlives this test, so its starting value is put back for tests that expect 3.
  static_level = 3;
  EXPECT_EQ(Eval<int>("CS.Test.Counter.Limit"), 100);
  EXPECT_EQ(Eval<std::string>("CS.Test.Counter.Label"), "counter");
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.Limit = 1"),
              HasSubstr("'Test.Counter.Limit' is read-only"));
  EXPECT_EQ(Eval<int>("CS.Test.Counter.Version"), 7);  // a const variable is read-only
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.Version = 8"),
              HasSubstr("'Test.Counter.Version' is read-only"));
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.Other = 1"), HasSubstr("no writable member 'Other'"));
  // A static property holding a host object, written from Lua.
  EXPECT_TRUE(Eval<bool>("CS.Test.Counter.Instance == nil"));
  Run("CS.Test.Counter.Instance = CS.Test.Counter(5)");
  // Stops the test if Lua's assignment did not arrive, because the next line dereferences the
  // pointer.
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->value, 5);
  EXPECT_EQ(Eval<int>("CS.Test.Counter.Instance.Value"), 5);
  EXPECT_EQ(Eval<int>("CS.Globals.Twice(4)"), 8);
  // A type registered only to carry static functions cannot be created from Lua.
  EXPECT_THAT(LuaErrorOf("CS.Globals()"), HasSubstr("host type 'Globals' has no constructor"));
}

// Reading a record field hands Lua a copy, so changing p.x leaves the counter alone. To change the
// field, a script must assign the whole record back.
TEST_F(LuaTest, ValueRecordsCrossAsCopies) {
  Run(R"(
    c = CS.Test.Counter()
    p = c.pos
    p.x = 50
  )");
  EXPECT_EQ(Eval<double>("c.pos.x"), 1.0);  // the field kept its own copy
  EXPECT_EQ(Eval<double>("p.x"), 50.0);
  Run("c.pos = p  p.y = 7");
  // The assignment copied p as it was then, with x = 50 and y = 2. The later p.y = 7 changed only
  // Lua's copy.
  EXPECT_EQ(Eval<double>("c.pos.x"), 50.0);
  EXPECT_EQ(Eval<double>("c.pos.y"), 2.0);
  // Equal by value, distinct objects.
  EXPECT_TRUE(Eval<bool>("CS.Test.Vec2(1, 2) == CS.Test.Vec2(1, 2)"));
  EXPECT_FALSE(Eval<bool>("CS.Test.Vec2(1, 2) == CS.Test.Vec2(2, 1)"));
  // Each read of the field makes a new object, so rawequal is false even though the two are equal
  // by value.
  EXPECT_FALSE(Eval<bool>("rawequal(c.pos, c.pos)"));
  EXPECT_EQ(Eval<double>("CS.Test.Vec2(1, 2):Scaled(3).y"), 6.0);
}

TEST_F(LuaTest, AFailingRecordComparisonIsALuaError) {
  EXPECT_TRUE(Eval<bool>("CS.Test.Fragile(1) == CS.Test.Fragile(1)"));
  // The record's own comparison throws for -1. Lua runs it inside the == operator, and the
  // exception must surface there as a Lua error instead of passing through the interpreter.
  EXPECT_THAT(LuaErrorOf("return CS.Test.Fragile(-1) == CS.Test.Fragile(1)"),
              HasSubstr("cannot compare a broken record"));
  EXPECT_FALSE(Eval<bool>("CS.Test.Fragile(2) == CS.Test.Fragile(1)"));
}

// Unlike records, a host object has one Lua value however often it is returned. That is what makes
// it usable as a table key, and why two separate counters are never equal.
TEST_F(LuaTest, HostObjectsKeepTheirIdentity) {
  Run(R"(
    c = CS.Test.Counter()
    same = c:Self()
    keyed = {[c] = "found"}
  )");
  EXPECT_TRUE(Eval<bool>("rawequal(c, same)"));
  EXPECT_EQ(Eval<std::string>("keyed[c:Self()]"), "found");
  EXPECT_FALSE(Eval<bool>("c == CS.Test.Counter()"));
}

// A plain number is accepted where an enumeration is expected, so 1 is stored and then equals Red.
// A value of another host type is refused. The named members cannot be reassigned, and an unknown
// name reads as nil.
TEST_F(LuaTest, EnumerationValuesCompareWithTheirNamedMembers) {
  Run("c = CS.Test.Counter()");
  EXPECT_TRUE(Eval<bool>("c.kind == CS.Test.Kind.Green"));
  EXPECT_FALSE(Eval<bool>("c.kind == CS.Test.Kind.Red"));
  Run("c:SetKind(CS.Test.Kind.Blue)");
  EXPECT_TRUE(Eval<bool>("c.kind == CS.Test.Kind.Blue"));
  Run("c.kind = 1");  // an integral number is accepted as a value
  EXPECT_TRUE(Eval<bool>("c.kind == CS.Test.Kind.Red"));
  EXPECT_EQ(Eval<std::string>("tostring(CS.Test.Kind.Blue)"), "Blue");
  EXPECT_EQ(Eval<Kind>("CS.Test.Kind.Green"), Kind::Green);
  EXPECT_THAT(LuaErrorOf("c:SetKind(CS.Test.Vec2())"),
              HasSubstr("Test.Kind expected, got Test.Vec2"));
  EXPECT_THAT(LuaErrorOf("CS.Test.Kind.Red = 3"), HasSubstr("read-only"));
  EXPECT_TRUE(Eval<bool>("CS.Test.Kind.Purple == nil"));
}

// The accepted numbers run from 0 to 255. 256 must raise an error because a plain cast to eight
// bits would wrap it to 0, and -1 would likewise become 255. The float 7.0 passes as a whole
// number, while the string '1' is not converted.
TEST_F(LuaTest, NumbersTakenAsEnumerationValuesMustFitTheUnderlyingType) {
  struct Case {
    const char* argument;
    int value;  // -1: a Lua error
  };
  const Case cases[] = {
      {"CS.Test.Level.High", 200},
      {"200", 200},
      {"255", 255},
      {"0", 0},
      {"7.0", 7},
      {"256", -1},
      {"-1", -1},
      {"2.5", -1},
      {"2^63", -1},
      {"'1'", -1},
  };
  for (const Case& c : cases) {
    const std::string call = std::string("CS.Test.Counter.LevelOf(") + c.argument + ")";
    // The -1 in the value column only marks an expected error. It is not a result that LevelOf
    // could return here.
    if (c.value < 0) {
      EXPECT_THAT(LuaErrorOf(call), HasSubstr("Test.Level expected")) << call;
    } else {
      EXPECT_EQ(Eval<int>(call), c.value) << call;
    }
  }
}

TEST_F(LuaTest, HostListsCountFromZeroAndAreShared) {
  Run(R"(
    c = CS.Test.Counter()
    list = c.list
  )");
  EXPECT_EQ(Eval<int>("list.Count"), 3);
  EXPECT_EQ(Eval<int>("list[0]"), 10);
  EXPECT_EQ(Eval<int>("list[2]"), 30);
  EXPECT_EQ(Eval<int>("#list"), 3);
  // The list starts as 10, 20, 30. One entry is added through the variable and another through the
  // field; both reach the same list, since no copy is made on reading.
  Run("list:Add(40)  list[0] = 11  c.list:Add(50)");
  Run("c2 = CS.Test.Counter()");
  // The host sees the changes through its own HostList.
  Run("CS.Test.Counter.Instance = c");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(*instance->list, (std::vector<int>{11, 20, 30, 40, 50}));
  struct Case {
    const char* code;
    const char* expected;
  };
  // Five entries make 0 to 4 the valid indexes, so 5 is already out of range. Negative and
  // fractional indexes raise an error too, where a Lua table would just give nil.
  const Case errors[] = {
      {"return list[5]", "out of range (Count 5)"}, {"return list[-1]", "out of range"},
      {"return list[0.5]", "out of range"},         {"list[0] = 'x'", "int32 expected, got string"},
      {"list:Add(1.5)", "int32 expected"},          {"list:RemoveAt(9)", "out of range"},
  };
  for (const Case& e : errors) EXPECT_THAT(LuaErrorOf(e.code), HasSubstr(e.expected)) << e.code;
  // Removing and clearing through Lua empties the list that C++ holds as well.
  Run("list:RemoveAt(0)  list:Clear()");
  EXPECT_TRUE(instance->list->empty());
}

// A plain Lua array can be passed where the host takes numbers by value. Every entry has to
// convert: one string among them rejects the whole table, and an empty table gives an empty list.
TEST_F(LuaTest, ListsByValueAndLuaArraysWhereTheHostTakesNumbers) {
  // Lua index 1 becomes entry 0.
  EXPECT_EQ(Eval<double>("CS.Test.Counter.First({2.5, 7, 9})"), 2.5);
  EXPECT_EQ(Eval<double>("CS.Test.Counter.SumList({1, 2.5, 3})"), 6.5);
  EXPECT_EQ(Eval<double>("CS.Test.Counter.SumList({})"), 0.0);
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.SumList({1, 'two'})"),
              HasSubstr("List<double> expected"));
  // A returned vector is a new list owned by Lua.
  Run("sq = CS.Test.Counter.Squares(4)");
  // The squares are 0, 1, 4 and 9, so index 3 holds 9.
  EXPECT_EQ(Eval<int>("sq.Count"), 4);
  EXPECT_EQ(Eval<int>("sq[3]"), 9);
  // A list object fits only lists of its own entry type.
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.SumList(sq)"),
              HasSubstr("List<double> expected, got List<int32>"));
  // Passed to a list reference it is shared.
  Run("CS.Test.Counter.AddToList(sq, 16)");
  // The host appended 16 to the very list Lua holds, so it shows up at index 4.
  EXPECT_EQ(Eval<int>("sq[4]"), 16);
  // A Lua table would first have to be copied, and the append would be lost with the copy, so a
  // list reference takes only list objects.
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.AddToList({1}, 2)"),
              HasSubstr("List<int32> expected, got table"));
}

// In C++ long and long long are different types even where both have 64 bits, so each needs its
// own registration although Lua shows the same name for them.
TEST_F(LuaTest, ListsOfDistinctCppTypesWithTheSameLuaNameCoexist) {
  EXPECT_EQ(Eval<int>("CS.Test.Counter.Longs().Count"), 2);
  EXPECT_EQ(Eval<int>("CS.Test.Counter.LongLongs().Count"), 3);
  // The pattern keeps the text before the first colon, which drops whatever follows the type name.
  EXPECT_EQ(Eval<std::string>("tostring(CS.Test.Counter.LongLongs()):match('^[^:]*')"),
            "List<int64>");
  // Each stays its own type: one is not accepted where the other is taken.
  EXPECT_THAT(LuaErrorOf("CS.Test.Counter.AddToList(CS.Test.Counter.Longs(), 1)"),
              HasSubstr("List<int32> expected, got List<int64>"));
  // Given a name, a list type is constructible under CS.
  scripting::RegisterListType<long long>("Test.Int64List");
  // A new environment is needed because the fixture's was created before the name was registered.
  scripting::LuaEnvironment fresh;
  fresh.DoString("l = CS.Test.Int64List()  l:Add(5)  n = l.Count + l[0]", "named");
  // One entry of 5 gives Count 1 plus 5, which is 6.
  EXPECT_EQ(fresh.GetGlobal<int>("n"), 6);
}

// Although the factory returns a pointer to the base, Lua sees the object's actual type. That is
// why Extra, a member of the derived type, can be called on it.
TEST_F(LuaTest, DerivedObjectsShowTheirOwnTypeAndInheritedMembers) {
  Run("d = CS.Test.Shapes.Base.MakeDerived()");  // returned as std::shared_ptr<Base>
  EXPECT_EQ(Eval<std::string>("d:Name()"), "derived");
  EXPECT_EQ(Eval<int>("d:Extra()"), 7);
  EXPECT_EQ(Eval<std::string>("d:BaseOnly()"), "from base");
  EXPECT_EQ(Eval<std::string>("CS.Test.Shapes.Base.NameOf(CS.Test.Shapes.Derived())"), "derived");
  // Inheritance is checked for arguments too: a derived object passes as its base, but an
  // unrelated host type is refused.
  EXPECT_THAT(LuaErrorOf("CS.Test.Shapes.Base.NameOf(CS.Test.Counter())"),
              HasSubstr("Test.Shapes.Base expected, got Test.Counter"));
  // Extension operations appear on the extended type and on types derived from it.
  EXPECT_EQ(Eval<std::string>("d:Describe()"), "shape derived");
  EXPECT_EQ(Eval<std::string>("CS.Test.ShapeExtensions.Describe(d)"), "shape derived");
}

TEST_F(LuaTest, RegisteringAgainIsHarmless) {
  // Taken after the fixture has registered the types, so any further run of the registration code
  // would show as a difference.
  const int runs = register_runs;
  RegisterTestTypes();
  RegisterTestTypes();
  EXPECT_EQ(register_runs, runs);
  scripting::LuaEnvironment fresh;
  // The error text lists the forms of Add, which makes duplicates visible if a repeated
  // registration had added them again.
  fresh.DoString("ok, e = pcall(function() CS.Test.Counter():Add(true) end)", "again");
  // Still three forms, not six.
  EXPECT_THAT(fresh.GetGlobal<std::string>("e"),
              HasSubstr("its forms are (int32), (int32, int32), (string)"));
}

// The member starts at 4 and not 0, so reading 4 from Lua shows that the C++ default constructor
// ran.
struct LateType {
  int v = 4;
};
// Needed only as a second C++ type that asks for a name already taken.
struct Clash {};

TEST_F(LuaTest, TypesRegisteredLaterAppearInEnvironmentsCreatedAfterwards) {
  scripting::RegisterValueType<LateType>("Test.Late", [](auto& t) {
    t.Constructor();
    t.Field("v", &LateType::v);
  });
  // The fixture's environment existed before the registration and does not pick up the new type,
  // so reading it gives nil.
  EXPECT_TRUE(Eval<bool>("CS.Test.Late == nil"));
  scripting::LuaEnvironment fresh;
  fresh.DoString("v = CS.Test.Late().v", "late");
  EXPECT_EQ(fresh.GetGlobal<int>("v"), 4);
  // A second type cannot take a registered name.
  EXPECT_THROW(scripting::RegisterHostType<Clash>("Test.Late", [](auto&) {}), std::logic_error);
}

}  // namespace
}  // namespace scripting_test
