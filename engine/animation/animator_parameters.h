#pragma once
// The named parameters of an animator: numbers, whole numbers, flags and
// triggers, set and read by Lua and state behaviours. A name keeps the kind it
// was first set with. No transition reads them in this engine (states follow
// their fixed next state), so a trigger stays set until it is reset.

#include <map>
#include <string>
#include <vector>

#include "engine/enum_names.h"

namespace engine {

class AnimatorParameters {
 public:
  enum class Kind { Float, Integer, Bool, Trigger };

  // A parameter as data: whole numbers, flags and triggers as numbers (a
  // flag or trigger is set when not 0).
  struct Parameter {
    std::string name;
    Kind type = Kind::Float;
    double value = 0;
    template <class V>
    static void Settings(V& v) {
      v("name", &Parameter::name);
      v("type", &Parameter::type);
      v("value", &Parameter::value);
    }
  };
  // In name order.
  std::vector<Parameter> All() const;
  // Replaces every parameter; throws std::invalid_argument (and keeps the old
  // ones) for a name given twice or a value that is not finite.
  void SetAll(const std::vector<Parameter>& parameters);

  // Setters throw std::invalid_argument when the name already holds another kind.
  void SetFloat(const std::string& name, float value) { Set(name, Kind::Float, value); }
  void SetInteger(const std::string& name, int value) { Set(name, Kind::Integer, value); }
  void SetBool(const std::string& name, bool value) { Set(name, Kind::Bool, value ? 1 : 0); }
  void SetTrigger(const std::string& name) { Set(name, Kind::Trigger, 1); }
  void ResetTrigger(const std::string& name) { Set(name, Kind::Trigger, 0); }

  // A name never set reads as 0 or false; one of another kind throws std::invalid_argument.
  float GetFloat(const std::string& name) const {
    return static_cast<float>(Get(name, Kind::Float));
  }
  int GetInteger(const std::string& name) const {
    return static_cast<int>(Get(name, Kind::Integer));
  }
  bool GetBool(const std::string& name) const { return Get(name, Kind::Bool) != 0; }
  bool GetTrigger(const std::string& name) const { return Get(name, Kind::Trigger) != 0; }

  size_t Count() const { return values_.size(); }

 private:
  struct Value {
    Kind kind;
    double value;
  };
  void Set(const std::string& name, Kind kind, double value);
  double Get(const std::string& name, Kind kind) const;

  std::map<std::string, Value> values_;
};

constexpr auto EnumNamesOf(AnimatorParameters::Kind) {
  using K = AnimatorParameters::Kind;
  return std::to_array<EnumName<K>>(
      {{"Float", K::Float}, {"Integer", K::Integer}, {"Bool", K::Bool}, {"Trigger", K::Trigger}});
}

}  // namespace engine
