#pragma once
// A component kind's settings: one list of fields per kind, read by the three
// things that need all of them alike, so a kind cannot be half-supported:
// copies of object trees (engine/instantiate.h), the scene-file reader and
// the scene-file writer (engine/scene_data/).
//
// A kind lists its fields in a static member template, its base's first:
//
//   template <class V>
//   static void Settings(V& v) {
//     MaskableGraphic::Settings(v);
//     v("sprite", &Image::sprite_);                        // a member
//     v("fillAmount", &Image::FillAmount, &Image::SetFillAmount);  // a property
//   }
//
// and says M3_SCENE_SETTINGS(Image) in its class, which makes its copy, its
// reference remapping and its coding out of that list. A field's value is a
// bool, a number, a string, a named enumeration (engine/enum_names.h), one
// of the engine's math values, a reference (Ref<T>: a scene object, a
// component or an asset), a record (a struct with its own Settings), or a
// std::vector of any of these. Lua functions a component holds are not
// settings: a copy holds none.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/enum_names.h"
#include "engine/math.h"
#include "engine/scene_object.h"

namespace engine {

// What a reference field points at.
enum class ReferenceTarget { SceneObject, Component, Asset };

// A reference field as a codec sees it.
struct ReferenceField {
  ReferenceTarget target;
  const std::type_info* type;  // the field's declared type (T of Ref<T>)
  Ref<Object> current;
  // Stores an object in the field; false (and nothing stored) when the
  // object is not of the field's type. Stays valid while the component lives.
  std::function<bool(const Ref<Object>&)> assign;
  // For component fields: the first component of the field's type on an object.
  Ref<Component> (*find_on)(const SceneObject&) = nullptr;
};

// Reads or writes settings field by field (the scene-file codecs). Fields of
// a list have empty keys and come in order.
class SettingsCodec {
 public:
  virtual ~SettingsCodec() = default;
  virtual bool Reading() const = 0;
  virtual void Field(std::string_view key, bool& value) = 0;
  virtual void Field(std::string_view key, int64_t& value) = 0;
  virtual void Field(std::string_view key, float& value) = 0;
  virtual void Field(std::string_view key, double& value) = 0;
  virtual void Field(std::string_view key, std::string& value) = 0;
  // A math value as its numbers: Vector2 (x, y), Color (r, g, b, a), Rect
  // (x, y, width, height), Quaternion (x, y, z, w), ...
  virtual void Numbers(std::string_view key, std::span<float> values) = 0;
  virtual void Enum(std::string_view key, int64_t& value,
                    std::span<const std::pair<std::string_view, int64_t>> members) = 0;
  virtual void Reference(std::string_view key, ReferenceField field) = 0;
  // A record: its fields follow until EndRecord. Reading, false when the key
  // is absent (the record keeps its values and no fields follow).
  virtual bool BeginRecord(std::string_view key) = 0;
  virtual void EndRecord() = 0;
  // A list: `size` items written, or the items present read (the returned
  // count), then EndList.
  virtual size_t BeginList(std::string_view key, size_t size) = 0;
  virtual void EndList() = 0;
  // Reading: whether the current record has the key (fields not named keep
  // their values).
  virtual bool Has(std::string_view key) const = 0;
};

// Scene objects and components of an original tree and their copies.
struct ReferenceMap {
  std::unordered_map<const Object*, Ref<Object>> copies;
};

namespace settings_detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

struct Probe {};
template <class T>
concept Record = std::is_class_v<T> && requires {
  &T::template Settings<Probe>;
};

template <class T>
constexpr bool kIsMath =
    std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
    std::is_same_v<T, Color> || std::is_same_v<T, Rect> || std::is_same_v<T, Quaternion>;

template <class T>
std::span<float> NumbersOf(T& value) {
  static_assert(sizeof(T) % sizeof(float) == 0 && std::is_standard_layout_v<T>);
  return {reinterpret_cast<float*>(&value), sizeof(T) / sizeof(float)};
}

// References that name scene objects or components of a copied tree point
// into the copy; others are kept.
template <class T>
void Remap(Ref<T>& value, const ReferenceMap& map) {
  if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, SceneObject>) {
    if (!value) return;
    auto it = map.copies.find(value.get());
    if (it != map.copies.end()) value = std::dynamic_pointer_cast<T>(it->second);
  }
}

template <class T>
void Remap(T& value, const ReferenceMap& map);

// Whether a value of the type can hold a scene object or component (records
// are taken to, without looking inside).
template <class T>
constexpr bool MayPointIntoTree() {
  if constexpr (IsRef<T>::value) {
    using E = typename IsRef<T>::Element;
    return std::is_base_of_v<Component, E> || std::is_same_v<E, SceneObject>;
  } else if constexpr (IsVector<T>::value) {
    return MayPointIntoTree<typename T::value_type>();
  } else {
    return Record<T>;
  }
}

template <class T>
struct RemapFields {
  T& object;
  const ReferenceMap& map;
  template <class C, class M>
  void operator()(std::string_view, M C::*member) {
    Remap(object.*member, map);
  }
  template <class G, class S>
  void operator()(std::string_view, G getter, S setter) {
    using Value = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
    // A property that cannot point into the tree keeps its copied value: its
    // setter is not run a second time.
    if constexpr (MayPointIntoTree<Value>()) {
      auto value = std::invoke(getter, object);
      Remap(value, map);
      std::invoke(setter, object, std::move(value));
    }
  }
};

template <class T>
void Remap(T& value, const ReferenceMap& map) {
  if constexpr (IsVector<T>::value) {
    for (auto& item : value) Remap(item, map);
  } else if constexpr (Record<T>) {
    RemapFields<T> fields{value, map};
    T::Settings(fields);
  }
}

template <class T>
void Code(SettingsCodec& codec, std::string_view key, T& value);

// A reference field for the codecs: its value now, and how a value read
// later (once the tree it points into exists) is stored.
template <class E, class Store>
ReferenceField ReferenceFieldOf(const Ref<E>& current, Store store) {
  ReferenceField field;
  field.target = std::is_base_of_v<Component, E>  ? ReferenceTarget::Component
                 : std::is_same_v<E, SceneObject> ? ReferenceTarget::SceneObject
                                                  : ReferenceTarget::Asset;
  field.type = &typeid(E);
  field.current = current;
  field.assign = [store = std::move(store)](const Ref<Object>& object) {
    auto typed = std::dynamic_pointer_cast<E>(object);
    if (object && !typed) return false;
    store(std::move(typed));
    return true;
  };
  if constexpr (std::is_base_of_v<Component, E>)
    field.find_on = [](const SceneObject& o) -> Ref<Component> { return o.GetComponent<E>(); };
  return field;
}

template <class T>
struct CodeFields {
  T& object;
  SettingsCodec& codec;
  template <class C, class M>
  void operator()(std::string_view key, M C::*member) {
    Code(codec, key, object.*member);
  }
  template <class G, class S>
  void operator()(std::string_view key, G getter, S setter) {
    if (codec.Reading() && !codec.Has(key)) return;
    auto value = std::invoke(getter, object);
    using Value = decltype(value);
    if constexpr (IsRef<Value>::value) {
      // A reference read from a file is stored later, through the setter.
      codec.Reference(key, ReferenceFieldOf(value, [target = &object, setter](Value read) {
                        std::invoke(setter, *target, std::move(read));
                      }));
      return;
    }
    Code(codec, key, value);
    if (codec.Reading()) std::invoke(setter, object, std::move(value));
  }
};

template <class T>
void Code(SettingsCodec& codec, std::string_view key, T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    codec.Field(key, value);
  } else if constexpr (std::is_integral_v<T>) {
    int64_t number = static_cast<int64_t>(value);
    codec.Field(key, number);
    value = static_cast<T>(number);
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    codec.Field(key, value);
  } else if constexpr (kIsMath<T>) {
    codec.Numbers(key, NumbersOf(value));
  } else if constexpr (NamedEnum<T>) {
    static const auto members = EnumMembersOf<T>();
    int64_t number = static_cast<int64_t>(value);
    codec.Enum(key, number, members);
    value = static_cast<T>(number);
  } else if constexpr (IsRef<T>::value) {
    codec.Reference(
        key, ReferenceFieldOf(value, [slot = &value](T object) { *slot = std::move(object); }));
  } else if constexpr (IsVector<T>::value) {
    const size_t count = codec.BeginList(key, value.size());
    if (codec.Reading()) value.resize(count);
    for (auto& item : value) Code(codec, {}, item);
    codec.EndList();
  } else {
    static_assert(Record<T>, "a settings field of a type scene files cannot hold");
    if (!codec.BeginRecord(key)) return;
    CodeFields<T> fields{value, codec};
    T::Settings(fields);
    codec.EndRecord();
  }
}

template <class T>
struct CopyFields {
  T& to;
  const T& from;
  template <class C, class M>
  void operator()(std::string_view, M C::*member) {
    to.*member = from.*member;
  }
  template <class G, class S>
  void operator()(std::string_view, G getter, S setter) {
    std::invoke(setter, to, std::invoke(getter, from));
  }
};

}  // namespace settings_detail

// A new component of the kind on target, or the one it has for a kind an
// object carries at most one of and that says so with a static Of(object)
// (a UI rectangle, which graphics add themselves).
template <class T>
Ref<T> AddForSettings(SceneObject& target) {
  if constexpr (requires {
                  { T::Of(target) } -> std::convertible_to<Ref<T>>;
                }) {
    return T::Of(target);
  } else {
    return target.AddComponent<T>();
  }
}

// A copy of `original` with all its settings, added to target.
template <class T>
Ref<Component> CopyBySettings(const T& original, SceneObject& target) {
  auto copy = AddForSettings<T>(target);
  settings_detail::CopyFields<T> fields{*copy, original};
  T::Settings(fields);
  static_cast<Component&>(*copy).OnSettingsApplied();
  return copy;
}

template <class T>
void RemapBySettings(T& component, const ReferenceMap& map) {
  settings_detail::RemapFields<T> fields{component, map};
  T::Settings(fields);
}

template <class T>
void CodeBySettings(T& component, SettingsCodec& codec) {
  settings_detail::CodeFields<T> fields{component, codec};
  T::Settings(fields);
  if (codec.Reading()) static_cast<Component&>(component).OnSettingsApplied();
}

// Codes a record or value on its own (what a kind's settings hold).
template <class T>
void CodeSetting(SettingsCodec& codec, std::string_view key, T& value) {
  settings_detail::Code(codec, key, value);
}

}  // namespace engine

// In a component kind's class: its copy, remapping and coding, made from
// its Settings list.
#define M3_SCENE_SETTINGS(Kind)                                                               \
 public:                                                                                      \
  ::engine::Ref<::engine::Component> CopyOnto(::engine::SceneObject& target) const override { \
    return ::engine::CopyBySettings<Kind>(*this, target);                                     \
  }                                                                                           \
  void RemapReferences(const ::engine::ReferenceMap& map) override {                          \
    ::engine::RemapBySettings<Kind>(*this, map);                                              \
  }                                                                                           \
  void CodeSettings(::engine::SettingsCodec& codec) override {                                \
    ::engine::CodeBySettings<Kind>(*this, codec);                                             \
  }                                                                                           \
  bool HasSettings() const override {                                                         \
    return typeid(*this) == typeid(Kind);                                                     \
  }                                                                                           \
                                                                                              \
 private:
