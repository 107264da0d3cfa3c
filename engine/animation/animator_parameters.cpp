/*
 * Keeps an animator's parameters in one map from name to kind and number, whatever the kind. The
 * typed setters and getters in the header go through Set and Get, which check the kind, while
 * SetAll swaps the whole map and may change kinds.
 */
#include "engine/animation/animator_parameters.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

const char* KindName(AnimatorParameters::Kind kind) {
  switch (kind) {
    case AnimatorParameters::Kind::Float:
      return "a float";
    case AnimatorParameters::Kind::Integer:
      return "an integer";
    case AnimatorParameters::Kind::Bool:
      return "a bool";
    case AnimatorParameters::Kind::Trigger:
      return "a trigger";
  }
  return "?";
}

void CheckKind(const std::string& name, AnimatorParameters::Kind held,
               AnimatorParameters::Kind asked) {
  if (held != asked)
    throw std::invalid_argument("the animator parameter \"" + name + "\" is " + KindName(held) +
                                ", not " + KindName(asked));
}

}  // namespace

// The first Set of a name fixes its kind, even when that call is a ResetTrigger; a mismatch later
// throws before the value changes.
void AnimatorParameters::Set(const std::string& name, Kind kind, double value) {
  auto [it, added] = values_.try_emplace(name, Value{kind, value});
  if (added) return;
  CheckKind(name, it->second.kind, kind);
  it->second.value = value;
}

std::vector<AnimatorParameters::Parameter> AnimatorParameters::All() const {
  std::vector<Parameter> out;
  for (const auto& [name, v] : values_) out.push_back({name, v.kind, v.value});
  return out;
}

void AnimatorParameters::SetAll(const std::vector<Parameter>& parameters) {
  // Filled aside and moved in last, so a throw keeps the old parameters.
  std::map<std::string, Value> values;
  for (const auto& p : parameters) {
    if (!std::isfinite(p.value))
      throw std::invalid_argument("the animator parameter \"" + p.name + "\" must be finite");
    double value = p.value;
    // Fractions are cut toward zero: 2.7 becomes 2 and -2.7 becomes -2.
    if (p.type == Kind::Integer) value = static_cast<double>(static_cast<int>(value));
    if (p.type == Kind::Bool || p.type == Kind::Trigger) value = value != 0 ? 1 : 0;
    if (!values.try_emplace(p.name, Value{p.type, value}).second)
      throw std::invalid_argument("the animator parameter \"" + p.name + "\" is given twice");
  }
  values_ = std::move(values);
}

double AnimatorParameters::Get(const std::string& name, Kind kind) const {
  auto it = values_.find(name);
  // Reading an unknown name adds no entry, so its kind stays open.
  if (it == values_.end()) return 0;
  CheckKind(name, it->second.kind, kind);
  return it->second.value;
}

}  // namespace engine
