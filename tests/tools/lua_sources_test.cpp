// Which files of a source folder are modules, and which folders are refused.

#include "tools/lua_sources.h"

#include <gtest/gtest.h>

#include "tests/tools/pipeline_fixture.h"

namespace tools_test {
namespace {

using tools::LuaSourceError;

// Writes small source trees and checks what ReadLuaSources makes of them: the module paths and
// bytes it returns, or the error it throws for a tree it refuses. Compiling is a separate step,
// CheckLuaSourcesCompile, which takes the sources already read, so a syntax error does not show up
// while the folder is being read.
class LuaSourcesTest : public PipelineTest {};

std::vector<std::string> ModulePaths(const std::vector<tools::LuaSource>& sources) {
  std::vector<std::string> out;
  for (const auto& s : sources) out.push_back(s.module_path);
  return out;
}

TEST_F(LuaSourcesTest, EveryLuaFileIsTheModuleAtItsPathSorted) {
  Source("main.lua", "return 1");
  Source("game/ui/Panel.lua", "return 'panel'");
  Source("empty.lua", "");
  Source("notes.txt", "not code");
  Source("Upper.LUA", "skipped: the extension is .lua exactly");
  fs::create_directories(source_ / "folder.lua");  // a folder, not a module
  const auto sources = tools::ReadLuaSources(source_);
  // The nested folder becomes part of the module path with forward slashes, and the .lua ending is
  // dropped. The expected order is by path, not by the order the files were written in.
  EXPECT_EQ(ModulePaths(sources), (std::vector<std::string>{"empty", "game/ui/Panel", "main"}));
  EXPECT_EQ(sources[1].bytes, "return 'panel'");
  EXPECT_EQ(sources[0].bytes, "");
}

TEST_F(LuaSourcesTest, FoldersWhoseModulesCannotBeShippedAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    const char* message_part;
  };
  const Case cases[] = {
      {"a dot in a folder name", {"a.b/c.lua"}, "module path a.b/c"},
      {"a dot in a file name", {"x.y.lua"}, "module path x.y"},
      {"names that differ only in letter case", {"Game/A.lua", "game/a.lua"}, "letter case"},
      {"the client's manifest name", {"CdnResourceMd5.lua"}, "CdnResourceMd5"},
      {"the build manifest name, other case", {"packageresourcemd5.lua"}, "PackageResourceMd5"},
      {"a quote in the name", {"say\"hi.lua"}, "quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the files of an earlier case would still be there and could cause the refusal
    // instead.
    fs::remove_all(source_);
    for (const auto& f : c.files) Source(f, "return 1");
    try {
      tools::ReadLuaSources(source_);
      // Records the failure and goes on, so the remaining cases still run; FAIL would leave the
      // test.
      ADD_FAILURE() << "accepted";
    } catch (const LuaSourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(tools::ReadLuaSources(folder_.Path() / "missing"), LuaSourceError);
}

TEST_F(LuaSourcesTest, ACompileErrorNamesTheFileAndLine) {
  Source("good.lua", "return {}");
  Source("game/bad.lua", "local x = 1\n\nlocal = 2\n");
  Source("later.lua", "return");
  Source("zz/also_bad.lua", "end");  // later in order: not the one reported
  const auto sources = tools::ReadLuaSources(source_);
  try {
    tools::CheckLuaSourcesCompile(sources);
    FAIL() << "accepted";
  } catch (const LuaSourceError& e) {
    const std::string expected = (source_ / "game" / "bad.lua").string() + ":3:";
    EXPECT_TRUE(std::string(e.what()).starts_with(expected)) << e.what();
  }
  // Both broken files have to go, since the check would otherwise stop at the second one.
  fs::remove(source_ / "game" / "bad.lua");
  fs::remove(source_ / "zz" / "also_bad.lua");
  EXPECT_NO_THROW(tools::CheckLuaSourcesCompile(tools::ReadLuaSources(source_)));
}

}  // namespace
}  // namespace tools_test
