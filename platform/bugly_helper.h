#pragma once
// Placeholder component for crash reporting; the shell reports no crashes.

#include "engine/component.h"

namespace platform {

class BuglyHelper : public engine::Behaviour {
 public:
  std::string KindName() const override { return "BuglyHelper"; }
};

}  // namespace platform
