// CS and its namespaces: tables made on first read, nested types inside their
// outer type, and unknown names nil.

#include <gtest/gtest.h>

#include <string>

#include "scripting/scripting.h"
#include "tests/support/lua_eval.h"

namespace {

enum class Depth { Shallow = 1, Deep = 2 };

// Covers three shapes: types nested in a type, a nested type that clashes with a member, and a
// leaf whose outer names, Nest.Deeper and Nest.Deeper.Down, have no registration of their own.
void RegisterNestedTypes() {
  scripting::RegisterStaticClass("Nest.Outer", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Name", [] { return std::string("outer"); });
    // A class-wide member and a nested type of the same name: the member wins.
    t.StaticMethod("Clash", [] { return std::string("member"); });
  });
  scripting::RegisterEnum<Depth>("Nest.Outer.Depth",
                                 {{"Shallow", Depth::Shallow}, {"Deep", Depth::Deep}});
  scripting::RegisterStaticClass("Nest.Outer.Clash", [](scripting::StaticClassBuilder&) {});
  scripting::RegisterStaticClass("Nest.Deeper.Down.Leaf", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Here", [] { return true; });
  });
}

class NamespaceTest : public ::testing::Test {
 protected:
  // Runs once, before the first fixture and its env_ are built, so the types are known when an
  // environment is created. Each test still gets a new env_ with nothing read yet.
  static void SetUpTestSuite() { RegisterNestedTypes(); }
  template <class T>
  T Eval(const std::string& code) {
    return testsupport::EvalLua<T>(env_, code);
  }
  scripting::LuaEnvironment env_;
};

TEST_F(NamespaceTest, TablesAreMadeOnFirstReadAndKept) {
  // rawget skips metamethods, so it looks without making the table. This has to come before the
  // first plain read of CS.Nest.
  EXPECT_TRUE(Eval<bool>("rawget(CS, 'Nest') == nil"));
  EXPECT_EQ(Eval<std::string>("CS.Nest.Outer.Name()"), "outer");
  EXPECT_TRUE(
      Eval<bool>("rawget(CS, 'Nest') ~= nil and rawget(CS.Nest, 'Outer') == CS.Nest.Outer"));
  // Reading Nest.Outer made Nest and Outer but not their neighbour: tables appear one name at a
  // time.
  EXPECT_TRUE(Eval<bool>("rawget(CS.Nest, 'Deeper') == nil"));
  EXPECT_TRUE(Eval<bool>("CS.Nest.Deeper.Down.Leaf.Here()"));
  EXPECT_TRUE(Eval<bool>("require('CS') == CS"));
}

TEST_F(NamespaceTest, NestedTypesLiveInTheirOuterType) {
  EXPECT_TRUE(Eval<bool>("CS.Nest.Outer.Depth.Deep ~= CS.Nest.Outer.Depth.Shallow"));
  // Had the nested type won, Clash would be its table and this call would not return "member".
  EXPECT_EQ(Eval<std::string>("CS.Nest.Outer.Clash()"), "member");
}

TEST_F(NamespaceTest, UnknownNamesAreNilAndLuaMayAddItsOwn) {
  EXPECT_TRUE(Eval<bool>("CS.Nest.Nothing == nil and CS.Missing == nil and CS[1] == nil"));
  // A script's own entry sits beside the registered names, and the last check shows that it
  // doesn't stop them from being found.
  testsupport::RunLua(env_, "CS.Nest.Mine = 42");
  EXPECT_EQ(Eval<int>("CS.Nest.Mine"), 42);
  EXPECT_EQ(Eval<std::string>("CS.Nest.Outer.Name()"), "outer");
}

}  // namespace
