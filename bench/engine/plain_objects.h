#pragma once
// The baseline's objects, defined in their own translation unit so the
// benchmark's calls stay virtual (nothing to devirtualize against).

#include <memory>

namespace engine_bench {

class PlainObject {
 public:
  virtual ~PlainObject() = default;
  virtual void OnFrame() = 0;
};

std::unique_ptr<PlainObject> MakePlainObject();

}  // namespace engine_bench
