/*
 * Keeps animator parameters by name, with values of every kind stored as double. The first Set of
 * a name fixes its kind, and later calls to Set or Get must ask for the same kind or CheckKind
 * throws.
 */
#include "engine/animation/animator_parameters.h"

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

void AnimatorParameters::Set(const std::string& name, Kind kind, double value) {
  // try_emplace leaves an existing entry alone, so its kind can be checked before the value is
  // overwritten; a mismatch changes nothing.
  auto [it, added] = values_.try_emplace(name, Value{kind, value});
  if (added) return;
  CheckKind(name, it->second.kind, kind);
  it->second.value = value;
}

double AnimatorParameters::Get(const std::string& name, Kind kind) const {
  auto it = values_.find(name);
  // A name that was never set reads as 0 for whichever kind is asked, and the lookup does not
  // create it.
  if (it == values_.end()) return 0;
  CheckKind(name, it->second.kind, kind);
  return it->second.value;
}

}  // namespace engine
