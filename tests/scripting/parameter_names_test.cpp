// Parameter names and result types given at registration: what the API
// listing reads back, and the registrations it refuses.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "scripting/api_listing.h"
#include "scripting/scripting.h"

namespace scripting_test {
namespace {

struct NamedThing {
  int value = 0;
};
// Used only for the refused operator registration, which keeps that apart from the registration of
// NamedThing.
struct OperatorThing {
  int value = 0;
};

// Returns a reference into `types`, so the vector must outlive its use. A missing name throws,
// which fails the test with that name in the message.
const scripting::ApiType& TypeNamed(const std::vector<scripting::ApiType>& types,
                                    const std::string& name) {
  for (const auto& t : types)
    if (t.name == name) return t;
  throw std::runtime_error("no type " + name);
}

// As TypeNamed, for members. Overloads do not appear as separate members; they are the `forms` of
// one.
const scripting::ApiMember& MemberNamed(const std::vector<scripting::ApiMember>& members,
                                        const std::string& name) {
  for (const auto& m : members)
    if (m.name == name) return m;
  throw std::runtime_error("no member " + name);
}

// Must run before DescribeLuaApi is called, since the listing reads back what is declared here.
void RegisterNamedThing() {
  scripting::RegisterHostType<NamedThing>("NamesTest.Thing", [](auto& t) {
    t.Constructor(scripting::Args<int>).Named({"value"});
    // Named applies to the form declared just before it. The second Add becomes another form of
    // the same member, with names of its own.
    t.Method("Add", [](NamedThing& n, int a, int b) { return n.value += a + b; }).Named({"a", "b"});
    // Fewer names than parameters: the rest stay unnamed.
    t.Method("Add", [](NamedThing& n, int a, int b, int c) {
       return n.value += a + b + c;
     }).Named({"first"});
    // ReturnsInstanceOf counts parameters from 1 and leaves out the method's object, so 1 is
    // `other`.
    t.Method("Same",
             [](const NamedThing&, const std::shared_ptr<NamedThing>& other) { return other; })
        .Named({"other"})
        .ReturnsInstanceOf(1);
    t.Method("Plain", [](const NamedThing& n, int x) { return n.value + x; });
  });
  // Scaled ends up in two places: as a method of NamesTest.Thing and as a function of
  // NamesTest.Extra.
  scripting::RegisterExtensions<NamedThing>("NamesTest.Extra", [](auto& t) {
    t.Method("Scaled", [](const NamedThing& n, int factor) {
       return n.value * factor;
     }).Named({"factor"});
  });
}

TEST(ParameterNamesTest, TheListingReadsBackNamesPerFormAndTheTypedResult) {
  RegisterNamedThing();
  const auto types = scripting::DescribeLuaApi();
  const auto& thing = TypeNamed(types, "NamesTest.Thing");
  // ASSERT rather than EXPECT, because the next line indexes the vector.
  ASSERT_EQ(thing.constructors.size(), 1u);
  EXPECT_EQ(thing.constructors[0].names, std::vector<std::string>{"value"});

  const auto& add = MemberNamed(thing.methods, "Add");
  ASSERT_EQ(add.forms.size(), 2u);
  // Forms are listed in the order of their declaration.
  EXPECT_EQ(add.forms[0].names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(add.forms[1].names, std::vector<std::string>{"first"});
  // `names` can be shorter than `parameters`: one name for a, b and c. The object itself is not
  // counted.
  EXPECT_EQ(add.forms[1].parameters.size(), 3u);

  const auto& same = MemberNamed(thing.methods, "Same");
  EXPECT_EQ(same.forms[0].result_instance_of, 1u);
  // 0 stands for a form without a typed result, which is why parameters are counted from 1.
  EXPECT_EQ(add.forms[0].result_instance_of, 0u);
  EXPECT_TRUE(MemberNamed(thing.methods, "Plain").forms[0].names.empty());

  // The extension's method on the object, and its class function that takes
  // the object first.
  EXPECT_EQ(MemberNamed(thing.methods, "Scaled").forms[0].names,
            std::vector<std::string>{"factor"});
  const auto& extra = TypeNamed(types, "NamesTest.Extra");
  // Called through the class, the object is an ordinary first parameter and is listed as "obj";
  // the method form above lists only "factor".
  EXPECT_EQ(MemberNamed(extra.functions, "Scaled").forms[0].names,
            (std::vector<std::string>{"obj", "factor"}));
}

TEST(ParameterNamesTest, RegistrationsThatCannotBeListedAreRefused) {
  struct Case {
    const char* what;
    // A plain function pointer is enough: the generic lambdas below capture nothing, and the
    // conversion fixes their `auto` as StaticClassBuilder.
    void (*declare)(scripting::StaticClassBuilder&);
  };
  const Case cases[] = {
      {"more names than parameters",
       [](auto& t) {
         t.StaticMethod("F", [](int) {}).Named({"a", "b"});
       }},
      {"a Lua keyword", [](auto& t) { t.StaticMethod("F", [](int) {}).Named({"end"}); }},
      {"the name of a method's object",
       [](auto& t) { t.StaticMethod("F", [](int) {}).Named({"self"}); }},
      {"no Lua name", [](auto& t) { t.StaticMethod("F", [](int) {}).Named({"two words"}); }},
      {"names before any form", [](auto& t) { t.Named({"a"}); }},
      {"names after a value",
       [](auto& t) { t.StaticMethod("F", [](int) {}).Constant("K", 1).Named({"a"}); }},
      {"a typed result without a result",
       [](auto& t) { t.StaticMethod("F", [](int) {}).ReturnsInstanceOf(1); }},
      {"a typed result from no parameter",
       [](auto& t) { t.StaticMethod("F", [](int x) { return x; }).ReturnsInstanceOf(2); }},
  };
  // Gives each case a class name of its own, NamesTest.Refused0 to NamesTest.Refused7, so that no
  // case meets a name used by an earlier one.
  int n = 0;
  // Stands outside the table because it declares an operator on a host type, while the table's
  // cases all take a StaticClassBuilder.
  EXPECT_THROW(scripting::RegisterHostType<OperatorThing>(
                   "NamesTest.OperatorThing",
                   [](auto& t) {
                     // Gives the builder an earlier form with one parameter. The name after the
                     // operator would fit it, yet must be refused and not attached to Plain.
                     t.Method("Plain", [](OperatorThing&, int) {});
                     t.Operator(scripting::LuaOperator::Unm, [](const OperatorThing& a) {
                        return a.value;
                      }).Named({"a"});
                   }),
               std::logic_error)
      << "names after an operator";
  for (const Case& c : cases) {
    const std::string name = "NamesTest.Refused" + std::to_string(n++);
    EXPECT_THROW(scripting::RegisterStaticClass(name, c.declare), std::logic_error) << c.what;
  }
}

}  // namespace
}  // namespace scripting_test
