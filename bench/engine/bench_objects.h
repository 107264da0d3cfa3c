#pragma once
// The benchmark's objects, defined in their own translation unit so that its
// calls stay virtual (nothing to devirtualize against).

#include <memory>

#include "engine/component.h"

namespace engine_bench {

// The baseline: a plain polymorphic object.
class PlainObject {
 public:
  virtual ~PlainObject() = default;
  virtual void OnFrame() = 0;
};

std::unique_ptr<PlainObject> MakePlainObject();

// A behaviour whose only moment is an empty per-frame one. Touch is an empty
// virtual too, to call on the very objects the engine walks.
class EmptyFrameBehaviour : public engine::Behaviour {
 public:
  virtual void Touch();

 private:
  void OnFrame() override;
};

}  // namespace engine_bench
