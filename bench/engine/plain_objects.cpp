/*
 * Builds objects whose frame call does nothing, handed out only as pointers to the base.
 */
#include "bench/engine/plain_objects.h"

namespace engine_bench {
namespace {

class EmptyPlainObject : public PlainObject {
 public:
  void OnFrame() override {}
};

}  // namespace

std::unique_ptr<PlainObject> MakePlainObject() {
  return std::make_unique<EmptyPlainObject>();
}

}  // namespace engine_bench
