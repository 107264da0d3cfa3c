/*
 * Writes real files into a temporary folder and loads them through engine::Resources by relative
 * name. Three outcomes are told apart: a loaded asset, an empty result when the name leads to
 * nothing usable, and an exception when the entry exists but cannot be read. Each test makes its
 * own folder, so none sees another's files.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

void Write(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Makes 29 bytes with no pixel data, so a sprite load that succeeds must take its size from the
// header alone. Sizes go in high byte first: 640 becomes 00 00 02 80.
std::string PngHeader(uint32_t w, uint32_t h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The explicit length 8 is needed because the literal begins with zero bytes, which would
  // otherwise end it at once.
  s += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h})
    for (int shift : {24, 16, 8, 0}) s += static_cast<char>((v >> shift) & 0xff);
  return s + std::string(5, '\0');
}

TEST(ResourcesTest, TextAssetsSpritesAndAbsentResources) {
  testsupport::TempDir dir;
  Write(dir / "a/b.lua", std::string("x\0y", 3));
  Write(dir / "Textures/Preload/logo_en_us.png", PngHeader(640, 200));
  Write(dir / "broken.png", "not a png at all, really not");
  engine::Resources res(dir.Path());

  auto text = res.LoadText("a/b.lua");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->name, "a/b.lua");
  EXPECT_EQ(text->bytes, std::string("x\0y", 3));

  auto sprite = res.LoadSprite("Textures/Preload/logo_en_us");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width, 640);
  EXPECT_EQ(sprite->height, 200);

  EXPECT_FALSE(res.LoadText("a/missing.lua"));
  EXPECT_FALSE(res.LoadText("a"));  // a folder is no text asset
  EXPECT_FALSE(res.LoadSprite("Textures/Preload/logo_zh_cn"));
  EXPECT_FALSE(res.LoadSprite("broken"));
}

TEST(ResourcesTest, NamesThatLeaveTheResourceFolderAreAbsent) {
  testsupport::TempDir dir;
  Write(dir / "outside.lua", "secret");
  Write(dir / "res/inside.lua", "ok");
  // The root is a subfolder, so outside.lua does exist and only the rule about leaving the root
  // can make it absent.
  engine::Resources res(dir / "res");
  EXPECT_TRUE(res.LoadText("inside.lua"));
  EXPECT_FALSE(res.LoadText("../outside.lua"));
  EXPECT_FALSE(res.LoadText((dir / "outside.lua").string()));
}

// A resource that is there but cannot be read is an error, never an absent
// one that a caller would look for elsewhere.
TEST(ResourcesTest, ResourceThatCannotBeReadIsAnError) {
  testsupport::TempDir dir;
  // The link points to itself, so the entry exists but following it can never reach a file.
  std::filesystem::create_symlink("loop.lua", dir / "loop.lua");
  engine::Resources res(dir.Path());
  EXPECT_THROW(res.LoadText("loop.lua"), std::runtime_error);
}

}  // namespace
