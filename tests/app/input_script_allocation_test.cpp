// A drag makes each position when its frame comes: beginning the longest one
// allowed costs a few allocations, not some for each of its frames.

#include <gtest/gtest.h>

#include <string>

#include "app/input_script_parser.h"
#include "app/input_script_runner.h"
#include "engine/engine.h"
#include "engine/events/event_system.h"
#include "engine/events/standalone_input_module.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "tests/support/allocation_count.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(InputScriptAllocationTest, BeginningALongDragAllocatesNothingForItsFramesToCome) {
  engine::Log::SetConsole(false);
  testsupport::TempDir folder;
  engine::EngineOptions options;
  options.persistent_data_folder = folder.Path() / "data";
  engine::Engine engine(options);
  auto events = engine.CreateObject("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->AddComponent<engine::StandaloneInputModule>();
  const std::string script = "drag 0 0 100 100 " + std::to_string(app::kMaxDragFrames) + "\n";
  auto runner = engine.CreateObject("Runner")->AddComponent<app::InputScriptRunner>(
      "script.txt", app::ParseInputScript(script), true);

  const int64_t before = testsupport::AllocationCount();
  engine.Step();  // the drag begins at the end of this frame
  EXPECT_LT(testsupport::AllocationCount() - before, 1000);
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_FALSE(runner->Done());
  EXPECT_FALSE(runner->Failed());
}

}  // namespace
