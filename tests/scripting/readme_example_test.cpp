// The example of scripting/README.md: the README quotes readme_example.cpp
// and readme_example.lua whole, and here they compile and run.

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "engine/io/whole_file.h"
#include "engine/log.h"
#include "scripting/scripting.h"

namespace example {
// Defined in readme_example.cpp, which has no header to include, so the declaration is repeated
// here.
void RegisterLuaTypes();
}  // namespace example

namespace scripting_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::filesystem::path kSource = M3_SOURCE_DIR;

// Takes a path relative to the source root.
std::string Source(const std::string& file) {
  return engine::ReadExistingFile(kSource / file);
}

TEST(ReadmeExampleTest, TheReadmeQuotesTheExampleFilesWhole) {
  const std::string readme = Source("scripting/README.md");
  // The closing fence follows the file's text directly, so the example file must end with a
  // newline for the fence to stand on its own line.
  EXPECT_THAT(readme, HasSubstr("```cpp\n" + Source("tests/scripting/readme_example.cpp") + "```"));
  EXPECT_THAT(readme, HasSubstr("```lua\n" + Source("tests/scripting/readme_example.lua") + "```"));
}

TEST(ReadmeExampleTest, TheExampleRunsAsTheReadmeSays) {
  example::RegisterLuaTypes();
  scripting::LuaEnvironment env;
  // In place before the script runs, so that its output is captured. ElementsAre then allows no
  // extra line and no other order.
  engine::LogCapture capture;
  env.DoString(Source("tests/scripting/readme_example.lua"), "readme_example.lua");
  EXPECT_THAT(capture.Lines(), ElementsAre("2\t2", "drew 2", "step 0", "step 1", "step 2"));
  // A Canvas starts as Shape::Dot, so finding Line here shows that the script's assignment reached
  // the shared host object.
  env.DoString("line = CS.Example.Canvas.Instance.shape == CS.Example.Shape.Line", "check");
  EXPECT_TRUE(env.GetGlobal<bool>("line"));
}

}  // namespace
}  // namespace scripting_test
