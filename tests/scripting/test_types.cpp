/*
 * Declares to the scripting library the C++ types that the tests use from Lua, spanning
 * enumerations, value records, shared host objects, derived types, extensions and static classes.
 * Many members are small lambdas that return or store something simple, so a test can tell from
 * the result which form ran and what arrived. Counter carries most of the cases for parameters,
 * results and properties. Some state lives outside the objects, such as `register_runs`,
 * `Vec2::additions`, `instance`, the static fields and `hook`, and lasts from one call to the
 * next. Base types are declared ahead of the types that name them as a base.
 */
#include "tests/scripting/test_types.h"

#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scripting_test {

void RegisterTestTypes() {
  using scripting::LuaFunction;
  using scripting::LuaTable;

  scripting::RegisterEnum<Kind>("Test.Kind",
                                {{"Red", Kind::Red}, {"Green", Kind::Green}, {"Blue", Kind::Blue}});

  scripting::RegisterEnum<Level>("Test.Level", {{"Low", Level::Low}, {"High", Level::High}});

  scripting::RegisterValueType<Vec2>("Test.Vec2", [](scripting::TypeBuilder<Vec2>& t) {
    // Counts runs of this description, not values created.
    ++register_runs;
    t.Constructor().Constructor(scripting::Args<float, float>);
    t.Field("x", &Vec2::x).Field("y", &Vec2::y);
    t.Method("Sum", &Vec2::Sum).Method("Scaled", &Vec2::Scaled);
    using scripting::LuaOperator;
    t.Operator(LuaOperator::Add, [](Vec2 a, Vec2 b) {
      // Lets a test see how often the C++ operator itself was called.
      ++Vec2::additions;
      return Vec2(a.x + b.x, a.y + b.y);
    });
    t.Operator(LuaOperator::Sub,
               [](const Vec2& a, const Vec2& b) { return Vec2(a.x - b.x, a.y - b.y); });
    // The three Mul forms differ only in operand types: record by number, number by record, and
    // record by record. The last works per component, so (1, 2) * (3, 4) gives (3, 8).
    t.Operator(LuaOperator::Mul, [](Vec2 a, float s) { return a.Scaled(s); });
    t.Operator(LuaOperator::Mul, [](float s, Vec2 a) { return a.Scaled(s); });
    t.Operator(LuaOperator::Mul, [](Vec2 a, Vec2 b) { return Vec2(a.x * b.x, a.y * b.y); });
    t.Operator(LuaOperator::Div, &Vec2::Divided);  // a member function: the object first
    t.Operator(LuaOperator::Unm, [](Vec2 a) { return Vec2(-a.x, -a.y); });
    // Lt and Le compare sums only. Two different records with equal sums are each <= the other,
    // and neither is < the other.
    t.Operator(LuaOperator::Lt, [](Vec2 a, Vec2 b) { return a.Sum() < b.Sum(); });
    t.Operator(LuaOperator::Le, [](Vec2 a, Vec2 b) { return a.Sum() <= b.Sum(); });
    // The casts cut towards zero, so (1.9, -1.9) prints as "(1, -1)".
    t.Operator(LuaOperator::ToString, [](const Vec2& a) {
      return "(" + std::to_string(static_cast<int>(a.x)) + ", " +
             std::to_string(static_cast<int>(a.y)) + ")";
    });
    // Keeps the first three characters of the number's text: a floating-point sum of 3 becomes
    // "3.000000" and then "3.0". The form below serves a string on the left.
    t.Operator(LuaOperator::Concat, [](const Vec2& a, std::string_view s) {
      return std::to_string(a.Sum()).substr(0, 3) + std::string(s);
    });
    t.Operator(LuaOperator::Concat, [](std::string_view s, const Vec2& a) {
      return std::string(s) + std::to_string(a.Sum()).substr(0, 3);
    });
  });

  scripting::RegisterValueType<Fragile>("Test.Fragile", [](auto& t) {
    t.Constructor(scripting::Args<int>);
    t.Operator(scripting::LuaOperator::Add, [](Fragile a, Fragile b) {
      // Either negative operand makes the addition throw while both by-value copies are alive, so
      // they are destroyed as the exception leaves.
      if (a.v < 0 || b.v < 0) throw std::runtime_error("cannot add a broken record");
      return Fragile(a.v + b.v);
    });
  });

  // Equality by a declared operator, also with another type.
  scripting::RegisterValueType<Span>("Test.Span", [](scripting::TypeBuilder<Span>& t) {
    t.Constructor(scripting::Args<int, int>);
    t.Field("from", &Span::from).Field("to", &Span::to);
    t.Operator(scripting::LuaOperator::Eq,
               [](Span a, Span b) { return a.from == b.from && a.to == b.to; });
    // Equality across types: Span(1, 2) equals Vec2(1, 2). The integers are converted to float
    // before the comparison.
    t.Operator(scripting::LuaOperator::Eq, [](Span a, Vec2 b) {
      return static_cast<float>(a.from) == b.x && static_cast<float>(a.to) == b.y;
    });
  });

  scripting::RegisterValueType<Record>("Test.Record", [](auto& t) {
    t.Constructor();
    t.Field("name", &Record::name).Field("payload", &Record::payload).Field("code", &Record::code);
    t.Operator(scripting::LuaOperator::ToString,
               [](const Record& r) { return "Record(" + r.name + ")"; });
    // Lua's # operator gives the payload's size in bytes, not the number of fields.
    t.Operator(scripting::LuaOperator::Len,
               [](const Record& r) { return static_cast<int64_t>(r.payload.size()); });
  });

  scripting::RegisterHostType<Tracked>("Test.Tracked", [](auto& t) {
    t.Constructor(scripting::Args<int>);
    t.ReadOnlyField("id", &Tracked::id);
  });

  scripting::RegisterHostType<Counter>("Test.Counter", [](scripting::TypeBuilder<Counter>& t) {
    t.Constructor();
    // A second way to construct, beside the one without arguments: the object is made here and
    // handed over as a shared_ptr.
    t.Factory([](int start) {
      auto c = std::make_shared<Counter>();
      c->value = start;
      return c;
    });
    // The casts pick one overload each, as &Counter::Add alone would be ambiguous. All three
    // become forms of the one Lua method.
    t.Method("Add", static_cast<int (Counter::*)(int)>(&Counter::Add));
    t.Method("Add", static_cast<int (Counter::*)(int, int)>(&Counter::Add));
    t.Method("Add", static_cast<int (Counter::*)(const std::string&)>(&Counter::Add));
    t.Property("Value", &Counter::Value, &Counter::SetValue);
    t.Property("Last", &Counter::Last, &Counter::SetLast);
    // Getter and setter deliberately do not mirror each other: assigning "a" stores "aa", and
    // reading then gives "aa!".
    t.Property(
        "Shout", [](const Counter& c) { return c.last + "!"; },
        [](Counter& c, const std::string& s) { c.last = s + s; });
    t.Property("Doubled", [](const Counter& c) { return c.value * 2; });
    t.Property("Peeked", [](const Counter* c) { return c->value; });
    t.ReadOnlyField("calls", &Counter::calls);
    t.Field("pos", &Counter::pos).Field("kind", &Counter::kind).Field("list", &Counter::list);
    t.Field("stored", &Counter::stored);
    t.Field("transform", &Counter::transform);
    // Trailing parameters that take nil may be left out.
    t.Method(
        "Options",
        [](Counter& c, int times, std::optional<std::string> text, const Counter* other,
           LuaFunction<int(int)> fn) {
          // Nullable<3> counts from the object at 0, so it marks `other`. Without `other` the
          // factor is 1; with times 3 and another counter of value 4 this adds 12.
          c.value += times * (other != nullptr ? other->value : 1);
          if (text) c.last = *text;
          // Runs last, so the Lua function receives the value after the addition above.
          if (fn) c.value = fn(c.value);
          return c.value;
        },
        scripting::Nullable<3>);
    // The optional parameter comes first and cannot be left out, so nil has to be written: (nil,
    // 5) gives 5.
    t.StaticMethod("Then", [](std::optional<int> a, int b) { return a.value_or(0) + b; });
    // The result type is spelled out because a body that only throws would be deduced as void.
    t.Method("Fail", [](Counter&, const std::string& why) -> int {
      throw std::runtime_error("host failure: " + why);
    });
    // The assignment comes after the call, so when `fn` fails this line leaves the value as it
    // was.
    t.Method("Apply", [](Counter& c, LuaFunction<int(int)> fn) { return c.value = fn(c.value); });
    t.Method("ApplyGuarded", [](Counter& c, LuaFunction<int(int)> fn) {
      Guard guard;
      std::string owned(64, 'x');  // heap memory that a skipped destructor would leak
      // `owned` still has 64 characters, so the added term is 0 and the result matches Apply.
      // Using the string here keeps it needed after the call.
      return c.value = fn(c.value) + static_cast<int>(owned.size() - 64);
    });
    // Takes a std::function instead of a LuaFunction and calls it twice, in a fixed order.
    t.Method("Each", [](Counter& c, std::function<void(std::string)> fn) {
      fn("a:" + std::to_string(c.value));
      fn("b");
    });
    // The function outlives this call: the counter holds it until `stored` is replaced or the
    // counter is destroyed.
    t.Method("Keep", [](Counter& c, LuaFunction<int(int)> fn) { c.stored = std::move(fn); });
    t.Method("SetKind", [](Counter& c, Kind k) { c.kind = k; });
    t.StaticMethod("LevelOf", [](Level l) { return static_cast<int>(l); });
    t.Method("Self", [](const std::shared_ptr<Counter>& c) { return c; });
    // The object taken as a pointer and as a shared_ptr: never null here.
    t.Method("Peek", [](const Counter* c) { return c->value; });
    t.Method("Share", [](std::shared_ptr<Counter> c, int add) { return c->value + add; });
    // A null pointer as the result, though its type is a registered one.
    t.Method("Nothing", [](Counter&) { return std::shared_ptr<Counter>(); });
    // Objects taken by pointer, shared_ptr and host list, which use them: nil
    // does not reach them. `partner` is declared to take nil.
    t.Method("Merge", [](Counter& c, std::shared_ptr<Counter> o) { return c.value += o->value; });
    t.Method("MergeFrom", [](Counter& c, const Counter* o) { return c.value += o->value; });
    t.StaticMethod("CountOf", [](const scripting::HostList<int>& l) { return l->size(); });
    // A `const char*` ends at its first zero byte, so a string with an embedded zero counts only
    // up to there.
    t.StaticMethod("Length", [](const char* s) { return std::string(s).size(); });
    t.StaticMethod("Many", [] { return std::vector<std::shared_ptr<Counter>>(); });
    // Dereferences each element without a check, so the list must not contain null.
    t.StaticMethod("Total", [](const std::vector<std::shared_ptr<Counter>>& all) {
      int total = 0;
      for (const auto& c : all) total += c->value;
      return total;
    });
    // The getter locks a weak reference: a partner is not kept alive by this property and reads as
    // null once it is gone. Nullable<1> marks the setter's `p`, as the object is 0, so assigning
    // nil clears the partner.
    t.Property(
        "partner", [](const Counter& c) { return c.partner.lock(); },
        [](Counter& c, const std::shared_ptr<Counter>& p) { c.partner = p; },
        scripting::Nullable<1>);
    // An empty `last` is reported as no value, not as an empty string.
    t.Method("MaybeName", [](Counter& c) -> std::optional<std::string> {
      if (c.last.empty()) return std::nullopt;
      return c.last;
    });
    // Returns a type that is not registered in this function.
    t.Method("Foreign", [](Counter&) { return Unregistered{}; });
    t.StaticMethod("Sum3", [](int a, int b, int c) { return a + b + c; });
    // The parameter holds only -128 to 127. The result is widened to int so that it is plainly a
    // number and not a character type.
    t.StaticMethod("Narrow", [](int8_t a) { return static_cast<int>(a); });
    // A double represents each uint32_t value exactly, so the upper half of the range comes back
    // unchanged.
    t.StaticMethod("Unsigned", [](uint32_t a) { return static_cast<double>(a); });
    t.StaticMethod("Wide", [](int64_t a) { return a; });
    t.StaticMethod("Flag", [](bool b) { return !b; });
    t.StaticMethod("Text", [](std::string_view s) { return std::string(s) + "!"; });
    t.StaticMethod("Reverse", [](std::vector<uint8_t> bytes) {
      return std::vector<uint8_t>(bytes.rbegin(), bytes.rend());
    });
    // The start value 0.0 makes the sum a double; a plain 0 would cut off the fraction at each
    // step. An empty list gives 0.
    t.StaticMethod("SumList", [](const std::vector<double>& v) {
      return std::accumulate(v.begin(), v.end(), 0.0);
    });
    // at() throws std::out_of_range for an empty list, where [] would be undefined.
    t.StaticMethod("First", [](const std::vector<double>& v) { return v.at(0); });
    // 4 gives 0, 1, 4, 9; zero or a negative count gives an empty list.
    t.StaticMethod("Squares", [](int n) {
      std::vector<int> out;
      for (int i = 0; i < n; ++i) out.push_back(i * i);
      return out;
    });
    // Two C++ types that Lua names alike: both lists are "List<int64>".
    t.StaticMethod("Longs", [] { return std::vector<long>{1, 2}; });
    // Three elements against two in Longs, so the size tells the two lists apart.
    t.StaticMethod("LongLongs", [] { return std::vector<long long>{1, 2, 3}; });
    t.StaticMethod("AddToList", [](std::vector<int>& list, int v) { list.push_back(v); });
    // `instance` shares ownership, so a counter assigned here lives on until it is replaced.
    t.StaticProperty(
        "Instance", [] { return instance; },
        [](std::shared_ptr<Counter> c) { instance = std::move(c); });
    // Registered by address, so Lua and C++ work on the same variable.
    t.StaticField("Level", &static_level);
    t.StaticField("Version", &static_version);
    t.Constant("Limit", 100);
    t.Constant("Label", "counter");
  });

  scripting::RegisterHostType<Base>("Test.Shapes.Base", [](auto& t) {
    t.Method("Name", &Base::Name).Method("BaseOnly", &Base::BaseOnly);
    // Derived types take their bases' operators; the object by shared_ptr.
    t.Operator(scripting::LuaOperator::ToString,
               [](std::shared_ptr<Base> b) { return "shape " + b->Name(); });
    // Declared to return Base while the object is a Derived, so the declared and the actual type
    // differ.
    t.StaticMethod("MakeDerived",
                   []() -> std::shared_ptr<Base> { return std::make_shared<Derived>(); });
    t.StaticMethod("NameOf", [](const Base& b) { return b.Name(); });
  });
  scripting::RegisterHostType<Derived>("Test.Shapes.Derived", [](auto& t) {
    // The `template` keyword is needed because `t` has a deduced type; without it the `<` would be
    // parsed as a comparison.
    t.template Base<Base>();
    t.Constructor();
    t.Method("Extra", &Derived::Extra);
  });
  scripting::RegisterExtensions<Base>("Test.ShapeExtensions", [](auto& t) {
    // Nullable<0> marks the object itself, so Describe also takes nil and answers "none".
    t.Method(
        "Describe",
        [](const Base* b) { return b == nullptr ? std::string("none") : "shape " + b->Name(); },
        scripting::Nullable<0>);
  });

  scripting::RegisterHostType<Vessel>("Test.Vessel", [](auto& t) {
    // The predicate tells when a Vessel counts as destroyed, even though the C++ object still
    // exists. The same function is registered below as the ordinary method IsEmptied.
    t.template DestroyedWhen<&Vessel::Emptied>();
    t.Method("IsEmptied", &Vessel::Emptied);
    t.Field("label", &Vessel::label);
    // Only sets the flag; no memory is released.
    t.StaticMethod("Empty", [](Vessel& v) { v.emptied = true; });
  });
  scripting::RegisterHostType<Jar>("Test.Jar", [](auto& t) {
    t.template Base<Vessel>();
    t.Constructor();
    t.Property("Contents", &Jar::Contents);
    t.Field("contents", &Jar::contents);
    t.Method("PourInto", &Jar::PourInto);
    // Tolerates a null pointer and answers 0, unlike WeighAll below, which needs every element to
    // be present.
    t.StaticMethod("Weigh", [](const std::shared_ptr<Jar>& j) { return j ? j->contents : 0; });
    t.StaticMethod("WeighAll", [](const std::vector<std::shared_ptr<Jar>>& jars) {
      int sum = 0;
      for (const auto& j : jars) sum += j->contents;
      return sum;
    });
  });

  scripting::RegisterStaticClass("Globals", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Twice", [](int v) { return 2 * v; });
    t.StaticMethod("RunHook", [] {
      // Does nothing while no hook is set.
      if (hook) hook();
    });
  });
}

}  // namespace scripting_test
