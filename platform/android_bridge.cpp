/*
 * Holds a process-wide table of class definitions and answers static calls and field reads from
 * it. An AndroidClass looks its definition up once, when constructed, and then shares ownership of
 * it, so later calls skip the table and its lock. Answers come back as variants, which the
 * AndroidValueAs specializations turn into the expected type or reject with an AndroidError.
 */
#include "platform/android_bridge.h"

#include <mutex>

namespace platform {
namespace {

// Every access to the map takes the mutex. The definitions are const and shared, so holders read
// them without it.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AndroidClassDefinition>> classes;
};

// Built on first use, so classes can be registered even during static initialization.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

[[noreturn]] void WrongKind(const AndroidValue& value, const std::string& what,
                            const char* expected) {
  throw AndroidError(what + " answered " + AndroidValueKind(value) + ", expected " + expected);
}

}  // namespace

void AndroidBridge::RegisterClass(AndroidClassDefinition definition) {
  auto& r = TheRegistry();
  // The name is copied before the definition is moved away, as it is still needed for the key.
  std::string name = definition.name;
  auto shared = std::make_shared<const AndroidClassDefinition>(std::move(definition));
  std::lock_guard lock(r.mutex);
  r.classes[name] = std::move(shared);
}

void AndroidBridge::UnregisterClass(const std::string& name) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // Drops only the table's reference; an AndroidClass bound earlier keeps working.
  r.classes.erase(name);
}

bool AndroidBridge::HasClass(const std::string& name) {
  return Lookup(name) != nullptr;
}

std::shared_ptr<const AndroidClassDefinition> AndroidBridge::Lookup(const std::string& name) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(name);
  return it == r.classes.end() ? nullptr : it->second;
}

std::string AndroidValueKind(const AndroidValue& value) {
  // The order must follow the alternatives of AndroidValue, as index() picks the name: an int64_t
  // has index 3, "long".
  static const char* const kNames[] = {"null", "bool", "int", "long", "double", "string", "object"};
  return kNames[value.index()];
}

template <>
std::string AndroidValueAs<std::string>(const AndroidValue& value, const std::string& what) {
  if (std::holds_alternative<std::monostate>(value)) return {};
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  WrongKind(value, what, "string");
}

template <>
bool AndroidValueAs<bool>(const AndroidValue& value, const std::string& what) {
  // Nothing is converted: an int 1 or a null throws here.
  if (auto* b = std::get_if<bool>(&value)) return *b;
  WrongKind(value, what, "bool");
}

template <>
int32_t AndroidValueAs<int32_t>(const AndroidValue& value, const std::string& what) {
  // A long is not narrowed, even if its value would fit: a long 5 throws "answered long, expected
  // int".
  if (auto* i = std::get_if<int32_t>(&value)) return *i;
  WrongKind(value, what, "int");
}

template <>
int64_t AndroidValueAs<int64_t>(const AndroidValue& value, const std::string& what) {
  // An int widens to a long, as it would on the Java side.
  if (auto* i = std::get_if<int32_t>(&value)) return *i;
  if (auto* l = std::get_if<int64_t>(&value)) return *l;
  WrongKind(value, what, "long");
}

template <>
AndroidObjectRef AndroidValueAs<AndroidObjectRef>(const AndroidValue& value,
                                                  const std::string& what) {
  if (std::holds_alternative<std::monostate>(value)) return nullptr;
  if (auto* o = std::get_if<AndroidObjectRef>(&value)) return *o;
  WrongKind(value, what, "object");
}

AndroidClass::AndroidClass(const std::string& name) : definition_(AndroidBridge::Lookup(name)) {
  if (!definition_) throw AndroidError("Android class not found: " + name);
}

AndroidValue AndroidClass::CallStaticValue(const std::string& method,
                                           const AndroidArgs& args) const {
  auto it = definition_->methods.find(method);
  if (it == definition_->methods.end())
    throw AndroidError("Android static method not found: " + Name() + "." + method);
  // Runs without the registry lock, so a method may itself register or look up classes.
  return it->second(args);
}

AndroidValue AndroidClass::GetStaticValue(const std::string& field) const {
  auto it = definition_->fields.find(field);
  if (it == definition_->fields.end())
    throw AndroidError("Android static field not found: " + Name() + "." + field);
  return it->second;
}

}  // namespace platform
