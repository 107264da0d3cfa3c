#include "engine/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

// levels arrays inside each other, the innermost holding 1.
std::string NestedArrays(int levels) {
  return std::string(levels, '[') + "1" + std::string(levels, ']');
}

// levels objects inside each other: {"a":{"a":...{"a":1}...}}.
std::string NestedObjects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"a":)";
  return text + "1" + std::string(levels, '}');
}

TEST(ParseBoundedJson, NestingUpToTheBoundIsReadDeeperIsRefused) {
  struct Case {
    const char* name;
    std::string text;
    bool refused;
  };
  const Case cases[] = {
      {"flat", R"({"rcode":0,"id":"v","list":[1,2,3]})", false},
      {"arrays at the bound", NestedArrays(kMaxJsonDepth), false},
      {"arrays one deeper", NestedArrays(kMaxJsonDepth + 1), true},
      {"objects at the bound", NestedObjects(kMaxJsonDepth), false},
      {"objects one deeper", NestedObjects(kMaxJsonDepth + 1), true},
      {"deep inside a member", R"({"id":"v","extra":)" + NestedArrays(kMaxJsonDepth) + "}", true},
      {"deep, never closed", std::string(kMaxJsonDepth + 1, '['), true},
      // 30 MB that would build a tree of some 2 GB: refused at its 65th byte.
      {"nothing but '['", std::string(30 << 20, '['), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.refused) {
      EXPECT_THROW(ParseBoundedJson<Json>(c.text), JsonTooDeep);
    } else {
      EXPECT_EQ(ParseBoundedJson<Json>(c.text), Json::parse(c.text));
    }
  }
}

TEST(ParseBoundedJson, TextThatIsNoJsonIsTheParsersError) {
  for (const char* text : {"", "[1,", "{\"a\" 1}", "nul"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseBoundedJson<Json>(text), Json::parse_error);
  }
}

TEST(ParseBoundedJson, TheCallerCallbackSeesEveryEventAndMayDiscard) {
  using Ordered = nlohmann::ordered_json;
  int keys = 0;
  const auto drop_secret = [&](int, Ordered::parse_event_t event, Ordered& parsed) {
    if (event != Ordered::parse_event_t::key) return true;
    ++keys;
    return parsed != "secret";
  };
  const Ordered parsed =
      ParseBoundedJson<Ordered>(R"({"z":1,"secret":{"x":2},"a":[3]})", drop_secret);
  EXPECT_EQ(parsed.dump(), R"({"z":1,"a":[3]})");  // order kept, "secret" gone
  EXPECT_EQ(keys, 4);

  // The bound holds with a callback too, and the callback's own error passes.
  EXPECT_THROW(ParseBoundedJson<Ordered>(NestedArrays(kMaxJsonDepth + 1), drop_secret),
               JsonTooDeep);
  const auto refuse_all = [](int, Ordered::parse_event_t, Ordered&) -> bool {
    throw std::logic_error("refused");
  };
  EXPECT_THROW(ParseBoundedJson<Ordered>("[1]", refuse_all), std::logic_error);
}

TEST(ParseBoundedJson, RepeatedKeysAreRefusedWhereAskedInEveryObject) {
  struct Case {
    const char* text;
    const char* repeated;  // null when the text has no repeat
  };
  const Case cases[] = {
      {R"({"a":1,"b":2})", nullptr},
      {R"({"a":1,"a":2})", "a"},
      {R"({"a":{"x":1},"b":{"x":2}})", nullptr},  // the same key in two objects
      {R"({"a":[{"x":1,"x":2}]})", "x"},          // inside an array
      {R"([{"k":1},{"k":1}])", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NO_THROW(ParseBoundedJson<Json>(c.text));  // kept unless asked
    if (c.repeated == nullptr) {
      EXPECT_EQ(ParseBoundedJson<Json>(c.text, nullptr, RepeatedKeys::Refused),
                Json::parse(c.text));
      continue;
    }
    try {
      ParseBoundedJson<Json>(c.text, nullptr, RepeatedKeys::Refused);
      ADD_FAILURE() << "no JsonRepeatedKey";
    } catch (const JsonRepeatedKey& e) {
      EXPECT_EQ(e.Key(), c.repeated);
    }
  }
}

}  // namespace
}  // namespace engine
