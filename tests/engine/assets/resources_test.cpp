#include "engine/assets/resources.h"

#include <gtest/gtest.h>

#include <png.h>

#include <fstream>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/log.h"
#include "engine/math.h"
#include "tests/support/png_encode.h"
#include "tests/support/temp_dir.h"

namespace {

void Write(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

using testsupport::EncodePng;

std::string BigEndian(uint32_t v) {
  std::string out;
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((v >> shift) & 0xff);
  return out;
}

// One chunk: length, type and data, and the CRC-32 of type and data.
std::string Chunk(const std::string& type, const std::string& data) {
  uint32_t crc = ~0u;
  for (unsigned char c : type + data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return BigEndian(uint32_t(data.size())) + type + data + BigEndian(~crc);
}

// A well-formed header claiming the size (8-bit RGBA), then no pixel data.
std::string PngWithoutPixels(uint32_t w, uint32_t h) {
  return "\x89PNG\r\n\x1a\n" +
         Chunk("IHDR", BigEndian(w) + BigEndian(h) + std::string("\x08\x06\0\0\0", 5)) +
         Chunk("IDAT", "") + Chunk("IEND", "");
}

TEST(ResourcesTest, TextAssetsAndAbsentResources) {
  testsupport::TempDir dir;
  Write(dir / "a/b.lua", std::string("x\0y", 3));
  engine::Resources res(dir.Path());

  auto text = res.LoadText("a/b.lua");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->name, "a/b.lua");
  EXPECT_EQ(text->bytes, std::string("x\0y", 3));

  EXPECT_FALSE(res.LoadText("a/missing.lua"));
  EXPECT_FALSE(res.LoadText("a"));  // a folder is no text asset
  EXPECT_FALSE(res.LoadSprite("a/missing"));
}

TEST(ResourcesTest, SpriteIsTheWholeDecodedImageBottomRowFirst) {
  testsupport::TempDir dir;
  // 3 x 2, top row red, green, blue; bottom row white, black, half-transparent grey.
  std::vector<uint8_t> pixels = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                 255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 64};
  Write(dir / "Textures/Preload/logo_en_us.png", EncodePng(3, 2, pixels));
  engine::Resources res(dir.Path());

  auto sprite = res.LoadSprite("Textures/Preload/logo_en_us");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->Name(), "Textures/Preload/logo_en_us");
  EXPECT_EQ(sprite->Width(), 3);
  EXPECT_EQ(sprite->Height(), 2);
  EXPECT_EQ(sprite->PixelsPerUnit(), 100);
  EXPECT_EQ(sprite->Pivot(), (engine::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(sprite->UVRect(), (engine::Rect{0, 0, 1, 1}));
  const auto& texture = *sprite->GetTexture();
  ASSERT_EQ(texture.Width(), 3);
  ASSERT_EQ(texture.Height(), 2);
  EXPECT_EQ(texture.PixelAt(0, 1), (engine::Color32{255, 0, 0, 255}));  // top-left
  EXPECT_EQ(texture.PixelAt(2, 1), (engine::Color32{0, 0, 255, 255}));
  EXPECT_EQ(texture.PixelAt(0, 0), (engine::Color32{255, 255, 255, 255}));  // bottom-left
  EXPECT_EQ(texture.PixelAt(2, 0), (engine::Color32{128, 128, 128, 64}));
  EXPECT_THROW(texture.PixelAt(3, 0), std::out_of_range);
}

TEST(ResourcesTest, GreyImagesDecodeToRgba) {
  testsupport::TempDir dir;
  Write(dir / "grey.png", EncodePng(2, 1, {10, 255, 200, 0}, PNG_FORMAT_GA));
  auto sprite = engine::Resources(dir.Path()).LoadSprite("grey");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->GetTexture()->PixelAt(0, 0), (engine::Color32{10, 10, 10, 255}));
  EXPECT_EQ(sprite->GetTexture()->PixelAt(1, 0), (engine::Color32{200, 200, 200, 0}));
}

// Files that are there but hold no decodable image are absent sprites, each
// with an error line that names it; none of them may crash the decoder.
TEST(ResourcesTest, SpriteThatDoesNotDecodeIsAbsentWithAnError) {
  testsupport::TempDir dir;
  std::string good = EncodePng(4, 4, std::vector<uint8_t>(64, 7));
  Write(dir / "garbage.png", "not a png at all, really not");
  Write(dir / "empty.png", "");
  Write(dir / "truncated.png", good.substr(0, good.size() / 2));
  Write(dir / "no_pixels.png", PngWithoutPixels(640, 200));
  // Decoding it would take 1.6 GB: refused from the header alone.
  Write(dir / "huge.png", PngWithoutPixels(20000, 20000));
  engine::Resources res(dir.Path());
  for (const char* name : {"garbage", "empty", "truncated", "no_pixels", "huge"}) {
    SCOPED_TRACE(name);
    engine::LogCapture log;
    EXPECT_FALSE(res.LoadSprite(name));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(std::string("\"") + name + "\""), std::string::npos);
    if (name == std::string("huge")) {
      EXPECT_NE(log.Errors()[0].find("too large"), std::string::npos);
    }
  }
}

// A reporting handle names each resource it did not find, in one plain line;
// the plain handle (the module loaders' fallback) stays silent, and so do
// loads that find their file, decodable or not.
TEST(ResourcesTest, AReportingHandleLogsOneLineNamingAMissingResource) {
  testsupport::TempDir dir;
  Write(dir / "res/a/b.lua", "ok");
  Write(dir / "res/gem.png", EncodePng(1, 1, {1, 2, 3, 4}));
  Write(dir / "res/broken.png", "not a png");
  Write(dir / "outside.lua", "secret");
  const engine::Resources plain(dir / "res");
  const engine::Resources reporting = plain.ReportingMissing();
  EXPECT_EQ(reporting.Root(), plain.Root());
  struct Case {
    const char* what;
    bool (*load)(const engine::Resources&);
    const char* line;  // "" when nothing is missing
  };
  const Case cases[] = {
      {"missing text", [](const engine::Resources& r) { return !!r.LoadText("a/none.lua"); },
       "Resources.LoadText: there is no build resource \"a/none.lua\""},
      {"a folder", [](const engine::Resources& r) { return !!r.LoadText("a"); },
       "Resources.LoadText: there is no build resource \"a\""},
      {"outside the folder",
       [](const engine::Resources& r) { return !!r.LoadText("../outside.lua"); },
       "Resources.LoadText: there is no build resource \"../outside.lua\""},
      {"missing sprite", [](const engine::Resources& r) { return !!r.LoadSprite("a/b"); },
       "Resources.LoadSprite: there is no build resource \"a/b\""},
      {"present text", [](const engine::Resources& r) { return !!r.LoadText("a/b.lua"); }, ""},
      {"present sprite", [](const engine::Resources& r) { return !!r.LoadSprite("gem"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    EXPECT_EQ(c.load(plain), c.load(reporting));
    if (*c.line) {
      EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    } else {
      EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
    EXPECT_TRUE(log.Errors().empty());
  }
  // A file that is there but does not decode has its error line only.
  engine::LogCapture log;
  EXPECT_FALSE(reporting.LoadSprite("broken"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(ResourcesTest, NamesThatLeaveTheResourceFolderAreAbsent) {
  testsupport::TempDir dir;
  Write(dir / "outside.lua", "secret");
  Write(dir / "res/inside.lua", "ok");
  engine::Resources res(dir / "res");
  EXPECT_TRUE(res.LoadText("inside.lua"));
  EXPECT_FALSE(res.LoadText("../outside.lua"));
  EXPECT_FALSE(res.LoadText((dir / "outside.lua").string()));
}

// A resource that is there but cannot be read is an error, never an absent
// one that a caller would look for elsewhere.
TEST(ResourcesTest, ResourceThatCannotBeReadIsAnError) {
  testsupport::TempDir dir;
  std::filesystem::create_symlink("loop.lua", dir / "loop.lua");
  std::filesystem::create_symlink("loop.png", dir / "loop.png");
  engine::Resources res(dir.Path());
  EXPECT_THROW(res.LoadText("loop.lua"), std::runtime_error);
  EXPECT_THROW(res.LoadSprite("loop"), std::runtime_error);
}

}  // namespace
