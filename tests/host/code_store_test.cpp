/*
 * Checks how module names become file paths in the stores and how ciphered files are read back.
 * The path cases compare strings only, so nothing has to exist on disk for them. The read cases
 * put real files in a temporary folder and tell three outcomes apart: contents, nothing, or an
 * exception. The cipher key is static state, so the fixture sets a new one before a test and
 * clears it afterwards.
 */
#include "host/code_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/crypt.h"
#include "tests/host/test_key.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class CodeStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Crypt::SetKey(host_test::GenerateKey()); }
  void TearDown() override { Crypt::ClearKey(); }

  void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the test reads them.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::string Digest(const std::string& text) { return Crypt::CryptSHA256String(text); }

  testsupport::TempDir folder_;
  // Built from folder_, which must therefore be declared first.
  fs::path persistent_ = folder_.Path() / "data";
};

TEST_F(CodeStoreTest, ModulePathReplacesEveryDot) {
  // One slash stands for one dot and empty parts are kept: "a..b" becomes "a//b", not "a/b".
  const std::pair<const char*, const char*> cases[] = {
      {"CodeUpdatePolicy", "CodeUpdatePolicy"},
      {"a.b.c", "a/b/c"},
      {"", ""},
      {"a..b", "a//b"},
      {".a.", "/a/"},
  };
  for (auto [name, path] : cases) EXPECT_EQ(ModulePath(name), path) << name;
}

TEST_F(CodeStoreTest, StoreLocations) {
  const std::string p = persistent_.string();
  struct Case {
    fs::path actual;
    std::string expected;
  };
  const Case cases[] = {
      {CodeStoreFile(persistent_, ModulePath("a.b")), p + "/s/" + Digest("a/b")},
      // Letter case does not matter in the code store.
      {CodeStoreFile(persistent_, ModulePath("A.B")), p + "/s/" + Digest("a/b")},
      {AssetCodeStoreFile(persistent_, "Game.UI.Main"), p + "/a/Game/UI/" + Digest("main.lua")},
      // Folders keep their case; only the file name is hashed.
      {AssetCodeStoreFile(persistent_, "game.ui.MAIN"), p + "/a/game/ui/" + Digest("main.lua")},
      {AssetCodeStoreFile(persistent_, "Top"), p + "/a/" + Digest("top.lua")},
      {FlatStoreFile(persistent_, "Game.UI.Main"), p + "/" + Digest("game/ui/main.lua")},
      // A leading "/" stays inside the persistent folder.
      {AssetCodeStoreFile(persistent_, "/etc/x"), p + "/a//etc/" + Digest("x.lua")},
      {FlatStoreFile(persistent_, "/etc/x"), p + "/" + Digest("/etc/x.lua")},
  };
  // Compared as strings because fs::path treats "a//etc" and "a/etc" as equal, which would hide
  // the doubled slash.
  for (const auto& c : cases) EXPECT_EQ(c.actual.string(), c.expected);
}

TEST_F(CodeStoreTest, NameWithNulByteIsRefused) {
  // The explicit length 3 keeps the bytes from the NUL on; from the bare literal the string would
  // end after "a".
  EXPECT_THROW(AssetCodeStoreFile(persistent_, std::string("a\0b", 3)), std::invalid_argument);
}

TEST_F(CodeStoreTest, ReadsAndDeciphersWholeFiles) {
  const std::string source(100000, 'x');
  Write(folder_.Path() / "big", Crypt::CryptBytes(source));
  EXPECT_EQ(ReadCipheredFile(folder_.Path() / "big"), source);

  Write(folder_.Path() / "empty", "");
  // Empty contents and a missing file differ in the optional itself: a value holding "" here,
  // nullopt for a file that is not there.
  const auto empty = ReadCipheredFile(folder_.Path() / "empty");
  ASSERT_TRUE(empty.has_value()) << "an empty file is an empty module, not a missing one";
  EXPECT_EQ(*empty, "");
}

TEST_F(CodeStoreTest, MissingFileIsNothing) {
  EXPECT_EQ(ReadCipheredFile(folder_.Path() / "absent"), std::nullopt);
  EXPECT_EQ(ReadCipheredFile(folder_.Path() / "no" / "such" / "folder"), std::nullopt);
  // A plain file where a folder of the path should be.
  Write(folder_.Path() / "s", "not a folder");
  EXPECT_EQ(ReadCipheredFile(folder_.Path() / "s" / "x"), std::nullopt);
}

TEST_F(CodeStoreTest, FileThatCannotBeReadIsAnError) {
  // A folder exists at the path, so this counts as a failed read and not as a missing file.
  fs::create_directories(folder_.Path() / "dir");
  EXPECT_THROW(ReadCipheredFile(folder_.Path() / "dir"), std::runtime_error);
}

TEST_F(CodeStoreTest, FileWithoutReadPermissionIsAnError) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  Write(folder_.Path() / "locked", "x");
  fs::permissions(folder_.Path() / "locked", fs::perms::none);
  EXPECT_THROW(ReadCipheredFile(folder_.Path() / "locked"), std::runtime_error);
}

}  // namespace
}  // namespace host
