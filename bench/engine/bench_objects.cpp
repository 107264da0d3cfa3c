/*
 * Supplies empty bodies for the virtual calls being timed; the factory hides the concrete plain
 * class from callers.
 */
#include "bench/engine/bench_objects.h"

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

void EmptyFrameBehaviour::Touch() {}
void EmptyFrameBehaviour::OnFrame() {}

}  // namespace engine_bench
