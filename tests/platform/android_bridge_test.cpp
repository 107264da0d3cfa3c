/*
 * Tests the Android bridge against a made-up class whose methods are C++ lambdas. The fixture
 * registers the class under one name and unregisters it afterwards. Each test binds an
 * AndroidClass to that name, calls methods or reads fields through it, and checks how the untyped
 * answer becomes the requested C++ type. Failures of lookup, conversion or the method itself are
 * all expected as AndroidError.
 */
#include "platform/android_bridge.h"

#include <gtest/gtest.h>

namespace {

using platform::AndroidArgs;
using platform::AndroidBridge;
using platform::AndroidClass;
using platform::AndroidClassDefinition;
using platform::AndroidError;
using platform::AndroidObject;
using platform::AndroidObjectRef;
using platform::AndroidValue;

constexpr const char* kClass = "com.example.Probe";

class AndroidBridgeTest : public ::testing::Test {
 protected:
  AndroidBridgeTest() {
    AndroidClassDefinition d;
    d.name = kClass;
    d.methods["text"] = [](const AndroidArgs&) -> AndroidValue { return std::string("hello"); };
    // monostate is the bridge's null, which reads as an empty string but is an error as a bool.
    d.methods["nothing"] = [](const AndroidArgs&) -> AndroidValue { return std::monostate{}; };
    d.methods["small"] = [](const AndroidArgs&) -> AndroidValue { return int32_t{7}; };
    // 2^40 does not fit in 32 bits, so this answer can be read as int64_t but not as int32_t.
    d.methods["big"] = [](const AndroidArgs&) -> AndroidValue { return int64_t{1} << 40; };
    d.methods["flag"] = [](const AndroidArgs&) -> AndroidValue { return true; };
    d.methods["count"] = [](const AndroidArgs& args) -> AndroidValue {
      return static_cast<int32_t>(args.size());
    };
    d.methods["fails"] = [](const AndroidArgs&) -> AndroidValue {
      throw AndroidError("java.lang.SecurityException: no permission");
    };
    d.fields["activity"] = std::make_shared<const AndroidObject>("com.example.Activity");
    AndroidBridge::RegisterClass(std::move(d));
  }
  // The registry is static and outlives the fixture, so the class has to be taken out again by
  // name.
  ~AndroidBridgeTest() override { AndroidBridge::UnregisterClass(kClass); }
};

TEST_F(AndroidBridgeTest, MissingClassIsAnErrorNamingIt) {
  // A try block instead of EXPECT_THROW, because the message is checked too. The lookup fails when
  // the AndroidClass is constructed, before any call.
  try {
    AndroidClass missing("com.example.Missing");
    FAIL() << "no error";
  } catch (const AndroidError& e) {
    EXPECT_NE(std::string(e.what()).find("com.example.Missing"), std::string::npos);
  }
}

TEST_F(AndroidBridgeTest, MissingMethodOrFieldIsAnError) {
  AndroidClass probe(kClass);
  EXPECT_THROW(probe.CallStatic<std::string>("absent"), AndroidError);
  EXPECT_THROW(probe.GetStatic<AndroidObjectRef>("absent"), AndroidError);
}

TEST_F(AndroidBridgeTest, AnswersConvertToTheExpectedType) {
  AndroidClass probe(kClass);
  EXPECT_EQ(probe.CallStatic<std::string>("text"), "hello");
  EXPECT_EQ(probe.CallStatic<std::string>("nothing"), "") << "a null string reads as empty";
  EXPECT_EQ(probe.CallStatic<int64_t>("small"), 7) << "an int widens to a long";
  EXPECT_EQ(probe.CallStatic<int64_t>("big"), int64_t{1} << 40);
  EXPECT_TRUE(probe.CallStatic<bool>("flag"));
  EXPECT_EQ(probe.GetStatic<AndroidObjectRef>("activity")->ClassName(), "com.example.Activity");
}

TEST_F(AndroidBridgeTest, ArgumentsReachTheMethod) {
  AndroidClass probe(kClass);
  EXPECT_EQ(probe.CallStatic<int32_t>("count"), 0);
  // Arguments of different types are packed into one list, whose size the method returns.
  EXPECT_EQ(probe.CallStatic<int32_t>("count", std::string("a"), true, int64_t{3}), 3);
}

// Conversion only goes where nothing is lost: an int may widen to a long, but a long is refused as
// an int, and bools, strings and objects do not turn into one another.
TEST_F(AndroidBridgeTest, AnswerOfAnotherTypeIsAnError) {
  AndroidClass probe(kClass);
  struct Case {
    const char* method;
    std::function<void()> call;
  };
  Case cases[] = {
      {"flag as string", [&] { probe.CallStatic<std::string>("flag"); }},
      {"text as bool", [&] { probe.CallStatic<bool>("text"); }},
      {"null as bool", [&] { probe.CallStatic<bool>("nothing"); }},
      {"long as int", [&] { probe.CallStatic<int32_t>("big"); }},
      {"text as object", [&] { probe.CallStatic<AndroidObjectRef>("text"); }},
  };
  for (auto& c : cases) EXPECT_THROW(c.call(), AndroidError) << c.method;
}

TEST_F(AndroidBridgeTest, ErrorOnTheAndroidSideReachesTheCaller) {
  AndroidClass probe(kClass);
  try {
    probe.CallStatic<std::string>("fails");
    FAIL() << "no error";
  } catch (const AndroidError& e) {
    // The whole text is compared: the message arrives unchanged, with nothing put before or after
    // it.
    EXPECT_STREQ(e.what(), "java.lang.SecurityException: no permission");
  }
}

TEST_F(AndroidBridgeTest, BindingKeepsItsDefinitionWhenTheClassIsReplaced) {
  AndroidClass bound(kClass);
  AndroidClassDefinition other;
  other.name = kClass;
  // The new definition has the same name but no methods, so a binding that looked the class up
  // again at each call would now fail.
  AndroidBridge::RegisterClass(std::move(other));

  EXPECT_EQ(bound.CallStatic<std::string>("text"), "hello");
  // A binding made after the replacement sees the new definition, where "text" is missing.
  EXPECT_THROW(AndroidClass(kClass).CallStatic<std::string>("text"), AndroidError);
  // Even removing the name leaves the old binding working. The fixture's destructor then
  // unregisters the same name once more.
  AndroidBridge::UnregisterClass(kClass);
  EXPECT_EQ(bound.CallStatic<std::string>("text"), "hello");
}

}  // namespace
