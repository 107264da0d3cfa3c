#pragma once
// The named parameters of an animator: numbers, whole numbers, flags and
// triggers, set and read by Lua and state behaviours. A name keeps the kind it
// was first set with. No transition reads them in this engine (states follow
// their fixed next state), so a trigger stays set until it is reset.

#include <map>
#include <string>

namespace engine {

class AnimatorParameters {
 public:
  enum class Kind { Float, Integer, Bool, Trigger };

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

}  // namespace engine
