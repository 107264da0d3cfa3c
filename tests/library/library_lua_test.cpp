// The platform library from Lua: a path holding a NUL byte is refused with a
// Lua error by every member that takes one, instead of being cut short at
// the NUL by the file system.

#include "library/library_lua.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "scripting/scripting.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LuaErrorOf;

class LibraryLuaTest : public ::testing::Test {
 protected:
  LibraryLuaTest() {
    library::RegisterLuaTypes();
    env_ = std::make_unique<scripting::LuaEnvironment>();
    env_->SetGlobal("dir", dir_.Path().string() + "/");
    testsupport::RunLua(*env_, "L = CS.Library; cut = '\\0x'");
  }

  testsupport::TempDir dir_;
  std::unique_ptr<scripting::LuaEnvironment> env_;
};

// Each call names, after "dir ..", a path that is fine without its "\0x".
TEST_F(LibraryLuaTest, APathHoldingANulIsALuaError) {
  std::ofstream(dir_ / "ok.bin") << "the bytes";
  fs::create_directories(dir_ / "folder");
  const char* calls[] = {
      "L.File.Exists(dir .. 'ok.bin' .. cut)",
      "L.File.ReadAllBytes(dir .. 'ok.bin' .. cut)",
      "L.File.ReadAllLines(dir .. 'ok.bin' .. cut)",
      "L.File.WriteAllBytes(dir .. 'new.bin' .. cut, 'x')",
      "L.File.AppendAllText(dir .. 'new.bin' .. cut, 'x')",
      "L.File.Copy(dir .. 'ok.bin' .. cut, dir .. 'new.bin')",
      "L.File.Copy(dir .. 'ok.bin', dir .. 'new.bin' .. cut)",
      "L.File.Move(dir .. 'ok.bin', dir .. 'new.bin' .. cut)",
      "L.File.Delete(dir .. 'ok.bin' .. cut)",
      "L.File.GetLastWriteTime(dir .. 'ok.bin' .. cut)",
      "L.File.OpenRead(dir .. 'ok.bin' .. cut)",
      "L.File.OpenWrite(dir .. 'new.bin' .. cut)",
      "L.File.Open(dir .. 'new.bin' .. cut, L.FileMode.Create)",
      "L.Directory.Exists(dir .. 'folder' .. cut)",
      "L.Directory.CreateDirectory(dir .. 'new' .. cut)",
      "L.Directory.Delete(dir .. 'folder' .. cut)",
      "L.Directory.GetFiles(dir .. cut)",
      "L.Directory.GetDirectories(dir .. cut)",
      "L.Directory.Move(dir .. 'folder', dir .. 'new' .. cut)",
      "L.ZipArchive.CreateFromDirectory(dir .. 'folder', dir .. 'new.zip' .. cut)",
      "L.ZipArchive.Open(dir .. 'new.zip' .. cut)",
      "L.ZipArchive.ExtractToDirectory(dir .. 'new.zip', dir .. 'new' .. cut)",
  };
  for (const char* call : calls) {
    EXPECT_NE(LuaErrorOf(*env_, call).find("a file path must not hold a NUL byte"),
              std::string::npos)
        << call;
  }
  // Nothing was made, moved or removed under the shorter names.
  EXPECT_TRUE(fs::exists(dir_ / "ok.bin"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_FALSE(fs::exists(dir_ / "new.bin"));
  EXPECT_FALSE(fs::exists(dir_ / "new"));
  EXPECT_FALSE(fs::exists(dir_ / "new.zip"));
  // The same paths without the NUL work.
  EXPECT_EQ(testsupport::LuaText(*env_, "L.File.ReadAllBytes(dir .. 'ok.bin')"), "the bytes");
}

}  // namespace
