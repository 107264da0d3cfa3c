/*
 * Turns settings into JSON values and back, with a writer and a reader that answer the same calls.
 * Both keep a stack of open levels: beginning a record or list pushes one, ending it pops it, and
 * fields act on the top. In a record a field is found by key; in a list the key is ignored and
 * items go in order. The reader leaves a setting unchanged when its key is absent, and queues
 * named references in the caller's vector instead of resolving them.
 */
#include "engine/scene_data/json_settings_codec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/scene_data/scene_data_error.h"

namespace engine {
namespace {

// A float as the shortest decimal that reads back as the same float, so a
// file says 0.1 and not 0.10000000149011612.
SceneJson FloatJson(float value) {
  // JSON has no number for NaN or infinity.
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  *end = '\0';
  const double shortest = std::strtod(text, nullptr);
  // Whole values are written as integers, so 2.0 becomes 2. Below 1e15 a double holds whole
  // numbers exactly and they fit int64_t, so the cast loses nothing but the sign of a negative
  // zero.
  if (shortest == std::floor(shortest) && std::abs(shortest) < 1e15)
    return static_cast<int64_t>(shortest);
  return shortest;
}

SceneJson DoubleJson(double value) {
  if (!std::isfinite(value)) return nullptr;
  if (value == std::floor(value) && std::abs(value) < 1e15) return static_cast<int64_t>(value);
  return value;
}

// Builds dotted paths for messages: "a" and "size" give "a.size". An empty path means the top
// level, and an empty key means the level itself.
std::string Joined(const std::string& path, std::string_view key) {
  if (path.empty()) return std::string(key);
  if (key.empty()) return path;
  return path + "." + std::string(key);
}

}  // namespace

// Parts that are empty are left out together with their colon.
std::string SceneDataError::Line(const std::string& source) const {
  std::string line = source;
  if (!object_path_.empty()) line += ": " + object_path_;
  if (!key_.empty()) line += ": " + key_;
  return line + ": " + what();
}

// ---------------------------------------------------------------- writer

JsonSettingsWriter::JsonSettingsWriter(SceneJson& out, PathOf path_of, Unnamed unnamed)
    : path_of_(std::move(path_of)), unnamed_(std::move(unnamed)) {
  // An object passed in keeps the entries it has, and settings are added to them. The stack points
  // into it, so it must outlive the writer.
  if (!out.is_object()) out = SceneJson::object();
  stack_.push_back(&out);
  keys_.emplace_back();
}

std::string JsonSettingsWriter::KeyPath(std::string_view key) const {
  return Joined(keys_.back(), key);
}

// In a record, writing a key a second time replaces its value; in a list, the value is appended.
void JsonSettingsWriter::Put(std::string_view key, SceneJson value) {
  SceneJson& top = *stack_.back();
  if (top.is_array())
    top.push_back(std::move(value));
  else
    top[std::string(key)] = std::move(value);
}

void JsonSettingsWriter::Field(std::string_view key, bool& value) {
  Put(key, value);
}
void JsonSettingsWriter::Field(std::string_view key, int64_t& value) {
  Put(key, value);
}
void JsonSettingsWriter::Field(std::string_view key, float& value) {
  Put(key, FloatJson(value));
}
void JsonSettingsWriter::Field(std::string_view key, double& value) {
  Put(key, DoubleJson(value));
}
void JsonSettingsWriter::Field(std::string_view key, std::string& value) {
  Put(key, value);
}

void JsonSettingsWriter::Numbers(std::string_view key, std::span<float> values) {
  SceneJson numbers = SceneJson::array();
  for (float v : values) numbers.push_back(FloatJson(v));
  Put(key, std::move(numbers));
}

void JsonSettingsWriter::Enum(std::string_view key, int64_t& value,
                              std::span<const std::pair<std::string_view, int64_t>> members) {
  // Where members share a number, the first one listed gives the name.
  for (const auto& [name, number] : members)
    if (number == value) return Put(key, std::string(name));
  Put(key, value);  // a value without a name (flags put together) as its number
}

void JsonSettingsWriter::Reference(std::string_view key, ReferenceField field) {
  // A destroyed target is written like no target at all, without a call to unnamed_.
  if (!field.current || field.current->IsDestroyed()) return Put(key, nullptr);
  if (field.target == ReferenceTarget::Asset) {
    if (field.current->Name().empty()) {
      unnamed_(KeyPath(key), "the asset has no name a file could load it by");
      return Put(key, nullptr);
    }
    return Put(key, field.current->Name());
  }
  // A component is written as the path of the object that owns it. The cast is unchecked, so a
  // field marked Component must really hold one.
  const Object& target =
      field.target == ReferenceTarget::Component
          ? static_cast<const Object&>(static_cast<const Component&>(*field.current).Owner())
          : *field.current;
  std::string path = path_of_(target);
  if (path.empty()) {
    unnamed_(KeyPath(key), "it points outside the tree written");
    return Put(key, nullptr);
  }
  Put(key, std::move(path));
}

bool JsonSettingsWriter::BeginRecord(std::string_view key) {
  Put(key, SceneJson::object());
  SceneJson& top = *stack_.back();
  // The pointer is taken after Put has stored the value in its final place. An ordered_json object
  // keeps its entries in a vector, so adding a sibling could move this one; the parent must get no
  // new entries until this level is ended.
  stack_.push_back(top.is_array() ? &top.back() : &top[std::string(key)]);
  keys_.push_back(KeyPath(key));
  return true;
}

void JsonSettingsWriter::EndRecord() {
  // The two stacks move together, since KeyPath takes the last key as the path of the open level.
  stack_.pop_back();
  keys_.pop_back();
}

size_t JsonSettingsWriter::BeginList(std::string_view key, size_t size) {
  Put(key, SceneJson::array());
  SceneJson& top = *stack_.back();
  stack_.push_back(top.is_array() ? &top.back() : &top[std::string(key)]);
  keys_.push_back(KeyPath(key));
  // When writing, the caller's own count decides how many items follow.
  return size;
}

void JsonSettingsWriter::EndList() {
  EndRecord();
}

// ---------------------------------------------------------------- reader

JsonSettingsReader::JsonSettingsReader(const SceneJson& in, std::string object_path,
                                       std::vector<PendingReference>& references)
    : object_path_(std::move(object_path)), references_(references) {
  // The reader keeps a pointer to the JSON and a reference to the vector of pending references, so
  // both must outlive it.
  stack_.push_back({&in, 0, {}, {}});
}

void JsonSettingsReader::Fail(std::string_view key, const std::string& what) const {
  throw SceneDataError(object_path_, KeyPath(key), what);
}

std::string JsonSettingsReader::KeyPath(std::string_view key) const {
  const Level& top = stack_.back();
  // The third item of "points" is "points[2]", and a field x of a record there becomes
  // "points[2].x".
  if (top.value->is_array()) return top.key + "[" + std::to_string(top.next_item) + "]";
  return Joined(top.key, key);
}

// Marks the key as read without looking at it, so that CheckAllRead accepts it.
void JsonSettingsReader::Skip(std::string_view key) {
  stack_.back().read.emplace_back(key);
}

// In a list the key plays no part: the answer is whether an item is left.
bool JsonSettingsReader::Has(std::string_view key) const {
  const Level& top = stack_.back();
  if (top.value->is_array()) return top.next_item < top.value->size();
  return top.value->contains(key);
}

const SceneJson* JsonSettingsReader::Take(std::string_view key) {
  Level& top = stack_.back();
  if (top.value->is_array()) {
    if (top.next_item >= top.value->size()) return nullptr;
    // The position is not moved here. The callers step it after their checks, so an error raised
    // in between still names this item.
    return &(*top.value)[top.next_item];
  }
  auto it = top.value->find(key);
  if (it == top.value->end()) return nullptr;
  top.read.emplace_back(key);
  return &*it;
}

template <class Check>
const SceneJson* JsonSettingsReader::TakeOfType(std::string_view key, Check check,
                                                const char* expected) {
  // A missing value is no error: null is passed on and the caller keeps what it had.
  const SceneJson* value = Take(key);
  if (value && !check(*value))
    Fail(key, std::string(expected) + " expected, got " + value->type_name() + " " + value->dump());
  return value;
}

void JsonSettingsReader::Field(std::string_view key, bool& value) {
  if (auto* v = TakeOfType(
          key, [](auto& j) { return j.is_boolean(); }, "true or false"))
    value = v->template get<bool>();
  // The step is taken even when no item was left. Past the end Take keeps returning null, so
  // further items keep their values too.
  if (stack_.back().value->is_array()) ++stack_.back().next_item;
}

void JsonSettingsReader::Field(std::string_view key, int64_t& value) {
  // A number written with a fraction part of zero is accepted: 3.0 reads as 3, while 3.5 is
  // refused.
  auto integral = [](const SceneJson& j) {
    return j.is_number_integer() ||
           (j.is_number_float() && j.get<double>() == std::floor(j.get<double>()));
  };
  if (auto* v = TakeOfType(key, integral, "a whole number"))
    value = v->is_number_float() ? static_cast<int64_t>(v->get<double>()) : v->get<int64_t>();
  if (stack_.back().value->is_array()) ++stack_.back().next_item;
}

void JsonSettingsReader::Field(std::string_view key, float& value) {
  double number = value;
  // The double overload checks the type and steps the list, so a second step here would skip an
  // item. With the key absent, the value goes to double and back unchanged.
  Field(key, number);
  value = static_cast<float>(number);
}

void JsonSettingsReader::Field(std::string_view key, double& value) {
  if (auto* v = TakeOfType(
          key, [](auto& j) { return j.is_number(); }, "a number"))
    value = v->template get<double>();
  if (stack_.back().value->is_array()) ++stack_.back().next_item;
}

void JsonSettingsReader::Field(std::string_view key, std::string& value) {
  if (auto* v = TakeOfType(
          key, [](auto& j) { return j.is_string(); }, "a string"))
    value = v->template get<std::string>();
  if (stack_.back().value->is_array()) ++stack_.back().next_item;
}

void JsonSettingsReader::Numbers(std::string_view key, std::span<float> values) {
  const size_t n = values.size();
  // Length and item types are checked before anything is copied, so a refused array leaves the
  // values untouched.
  auto check = [n](const SceneJson& j) {
    return j.is_array() && j.size() == n &&
           std::all_of(j.begin(), j.end(), [](auto& x) { return x.is_number(); });
  };
  const std::string expected = "an array of " + std::to_string(n) + " numbers";
  if (auto* v = TakeOfType(key, check, expected.c_str()))
    for (size_t i = 0; i < n; ++i) values[i] = (*v)[i].get<float>();
  if (stack_.back().value->is_array()) ++stack_.back().next_item;
}

void JsonSettingsReader::Enum(std::string_view key, int64_t& value,
                              std::span<const std::pair<std::string_view, int64_t>> members) {
  const SceneJson* v = Take(key);
  if (v) {
    bool found = false;
    // A string must match a member's name. A whole number is taken without looking it up, because
    // the writer uses that form for combined flags.
    if (v->is_string()) {
      for (const auto& [name, number] : members)
        if (name == v->get_ref<const std::string&>()) value = number, found = true;
    } else if (v->is_number_integer()) {
      value = v->get<int64_t>(), found = true;
    }
    if (!found) {
      std::string names;
      for (const auto& member : members)
        names += (names.empty() ? "" : ", ") + std::string(member.first);
      Fail(key, "one of " + names + " expected, got " + v->dump());
    }
  }
  if (stack_.back().value->is_array()) ++stack_.back().next_item;
}

void JsonSettingsReader::Reference(std::string_view key, ReferenceField field) {
  const std::string where = KeyPath(key);
  auto* v = TakeOfType(
      key, [](auto& j) { return j.is_string() || j.is_null(); },
      field.target == ReferenceTarget::Asset ? "an asset name or null"
                                             : "a path in the tree or null");
  if (v) {
    // Null needs no lookup and is assigned at once. A name is queued along with its field and key
    // path, for whoever resolves the references later.
    if (v->is_null())
      field.assign(nullptr);
    else
      references_.push_back({where, v->template get<std::string>(), std::move(field)});
  }
  if (stack_.back().value->is_array()) ++stack_.back().next_item;
}

bool JsonSettingsReader::BeginRecord(std::string_view key) {
  // The path is built before the new level is pushed, because KeyPath describes whatever is on
  // top.
  const std::string where = KeyPath(key);
  auto* v = TakeOfType(
      key, [](auto& j) { return j.is_object(); }, "an object");
  if (!v) {
    // No level was pushed, so EndRecord must not be called after a false result; the step it would
    // have made in an enclosing list is made here.
    if (stack_.back().value->is_array()) ++stack_.back().next_item;
    return false;
  }
  stack_.push_back({v, 0, {}, where});
  return true;
}

void JsonSettingsReader::EndRecord() {
  // The check needs this record's level still on the stack. The enclosing list steps on after the
  // pop, so errors inside the record carry the right index.
  CheckAllRead();
  stack_.pop_back();
  if (stack_.back().value->is_array()) ++stack_.back().next_item;
}

size_t JsonSettingsReader::BeginList(std::string_view key, size_t size) {
  const std::string where = KeyPath(key);
  auto* v = TakeOfType(
      key, [](auto& j) { return j.is_array(); }, "an array");
  if (!v) {
    // An absent list keeps what it had: its items are read from nothing.
    static const SceneJson kNoItems = SceneJson::array();
    // A level is pushed even for an absent list, so EndList must follow in both cases. The empty
    // array is static because the level keeps a pointer to it.
    stack_.push_back({&kNoItems, 0, {}, where});
    return size;
  }
  stack_.push_back({v, 0, {}, where});
  // The file's item count replaces the caller's, so a list can grow or shrink on reading.
  return v->size();
}

// Items left unread are not reported, unlike unread keys in a record.
void JsonSettingsReader::EndList() {
  stack_.pop_back();
  if (stack_.back().value->is_array()) ++stack_.back().next_item;
}

// EndRecord runs this for nested records. The outermost level comes from the constructor and has
// no EndRecord, so the reader's user must call this once its fields are read, or unknown keys
// there go unnoticed.
void JsonSettingsReader::CheckAllRead() {
  const Level& top = stack_.back();
  if (!top.value->is_object()) return;
  for (auto it = top.value->begin(); it != top.value->end(); ++it)
    if (std::find(top.read.begin(), top.read.end(), it.key()) == top.read.end())
      throw SceneDataError(object_path_, Joined(top.key, it.key()), "no such setting");
}

}  // namespace engine
