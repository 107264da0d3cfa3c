#pragma once
// A bridge to Android classes: static methods and static fields looked up by
// class name and member name, as the shell calls them on a phone. Classes are
// registered by whoever provides the Android side (the desktop device profile,
// or a test). A missing class, method or field, or an answer of another type
// than the caller expects, is an AndroidError to the caller.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A handle to an object on the Android side (an activity, for example).
class AndroidObject {
 public:
  explicit AndroidObject(std::string class_name) : class_name_(std::move(class_name)) {}
  const std::string& ClassName() const { return class_name_; }

 private:
  std::string class_name_;
};
using AndroidObjectRef = std::shared_ptr<const AndroidObject>;

// std::monostate is the Android null.
using AndroidValue =
    std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, AndroidObjectRef>;
using AndroidArgs = std::vector<AndroidValue>;
using AndroidStaticMethod = std::function<AndroidValue(const AndroidArgs&)>;

struct AndroidClassDefinition {
  std::string name;
  std::map<std::string, AndroidStaticMethod> methods;
  std::map<std::string, AndroidValue> fields;
};

// The process-wide set of classes the Android side offers.
class AndroidBridge {
 public:
  AndroidBridge() = delete;
  // Adds the class, replacing one of the same name. Bindings made earlier keep
  // the definition they were made with.
  static void RegisterClass(AndroidClassDefinition definition);
  static void UnregisterClass(const std::string& name);
  static bool HasClass(const std::string& name);
  // Null when no class of that name is registered.
  static std::shared_ptr<const AndroidClassDefinition> Lookup(const std::string& name);
};

// Names the kind of a value in error messages: "null", "bool", "string", ...
std::string AndroidValueKind(const AndroidValue& value);

// Converts an answer to the type the caller expects. A null string reads as
// the empty string and a null object as an empty reference; any other
// mismatch throws AndroidError naming `what`.
template <class R>
R AndroidValueAs(const AndroidValue& value, const std::string& what);
template <>
std::string AndroidValueAs<std::string>(const AndroidValue& value, const std::string& what);
template <>
bool AndroidValueAs<bool>(const AndroidValue& value, const std::string& what);
template <>
int32_t AndroidValueAs<int32_t>(const AndroidValue& value, const std::string& what);
template <>
int64_t AndroidValueAs<int64_t>(const AndroidValue& value, const std::string& what);
template <>
AndroidObjectRef AndroidValueAs<AndroidObjectRef>(const AndroidValue& value,
                                                  const std::string& what);

// A class bound by name; the binding serves every later call.
class AndroidClass {
 public:
  // Throws AndroidError when no class of that name exists.
  explicit AndroidClass(const std::string& name);

  const std::string& Name() const { return definition_->name; }

  AndroidValue CallStaticValue(const std::string& method, const AndroidArgs& args) const;
  AndroidValue GetStaticValue(const std::string& field) const;

  template <class R, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    AndroidValue answer =
        CallStaticValue(method, AndroidArgs{AndroidValue(std::forward<A>(args))...});
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      return AndroidValueAs<R>(answer, Name() + "." + method);
    }
  }

  template <class R>
  R GetStatic(const std::string& field) const {
    return AndroidValueAs<R>(GetStaticValue(field), Name() + "." + field);
  }

 private:
  std::shared_ptr<const AndroidClassDefinition> definition_;
};

}  // namespace platform
