/*
 * Exercises ciphering Lua sources into a build's resources, on real files in a temporary folder.
 * The fixture writes a build whose config.json holds a freshly generated key, and a test calls
 * UseKeyOfBuild on that build before it ciphers anything. The chosen key is shared state in
 * host::BuildConfig, not passed to CipherTree or CipherFile, so TearDown resets it to keep one
 * test's key from reaching the next.
 */
#include "app/cipher_tool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/build_config.h"
#include "host/crypt.h"
#include "tests/host/test_key.h"
#include "tests/support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

class CipherToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = host_test::GenerateKey();
    std::string escaped;
    for (char c : key_) {
      // A quote or backslash in the key would end or alter the JSON string, so each gets a
      // backslash before it: a"b is written as a\"b.
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c;
    }
    Write(build_ / "config.json", "{\"cryptKey\": \"" + escaped + "\"}");
  }
  void TearDown() override { host::BuildConfig::ResetToDefaults(); }

  testsupport::TempDir folder_;
  // Members are initialised in the order they are declared, so folder_ has to stay above the two
  // paths built from it.
  fs::path build_ = folder_.Path() / "build";
  fs::path source_ = folder_.Path() / "lua";
  std::string key_;
};

TEST_F(CipherToolTest, CiphersEveryLuaFileToItsResourcePath) {
  Write(source_ / "Main.lua", "return 1");
  Write(source_ / "game" / "ui" / "Panel.lua", "return 'panel'");
  Write(source_ / "empty.lua", "");
  Write(source_ / "notes.txt", "not code");

  UseKeyOfBuild(build_);
  const auto written = CipherTree(source_, build_ / "resources");
  EXPECT_EQ(written, (std::vector<std::string>{"Main.lua", "empty.lua", "game/ui/Panel.lua"}));
  EXPECT_EQ(Read(build_ / "resources" / "game" / "ui" / "Panel.lua"),
            host::Crypt::CryptBytes("return 'panel'"));
  EXPECT_TRUE(fs::exists(build_ / "resources" / "empty.lua"));
  EXPECT_EQ(fs::file_size(build_ / "resources" / "empty.lua"), 0u);
  EXPECT_FALSE(fs::exists(build_ / "resources" / "notes.txt"));

  // Keyed by the build's own key: deciphering with it gives the source back.
  const std::string ciphered = Read(build_ / "resources" / "Main.lua");
  std::string plain = ciphered;
  // The cipher is an XOR with the key repeated every 64 bytes, so byte 64 would meet key_[0]
  // again.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(plain[i] ^ key_[i % 64]);
  EXPECT_EQ(plain, "return 1");
}

TEST_F(CipherToolTest, SingleFileRoundTrip) {
  Write(source_ / "a.lua", "print('x')");
  UseKeyOfBuild(build_);
  CipherFile(source_ / "a.lua", folder_.Path() / "out" / "a.lua");
  // XOR undoes itself, so ciphering the output a second time with the same key restores the
  // source.
  CipherFile(folder_.Path() / "out" / "a.lua", folder_.Path() / "back.lua");
  EXPECT_EQ(Read(folder_.Path() / "back.lua"), "print('x')");
}

TEST_F(CipherToolTest, FailuresAreClear) {
  EXPECT_THROW(UseKeyOfBuild(folder_.Path() / "no-build"), host::BuildConfigError);
  UseKeyOfBuild(build_);
  EXPECT_THROW(CipherTree(folder_.Path() / "no-source", build_ / "resources"), std::runtime_error);
  EXPECT_THROW(CipherFile(folder_.Path() / "missing.lua", folder_.Path() / "x.lua"),
               std::runtime_error);
}

}  // namespace
}  // namespace app
