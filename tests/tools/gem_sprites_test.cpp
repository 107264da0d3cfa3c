// The gem sprite generator: six stones of distinct shape and colour, shaded,
// on a clear background, written as a folder m3pack bundle takes; and m3gems,
// its command line.

#include "tools/gem_sprites.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/io/whole_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tools/bundle_tool.h"

namespace {

namespace fs = std::filesystem;

// Draws the demo gems as PNG files, decodes them again and measures the pixels, so the checks hold
// for what a reader of the files would see. LookOf reduces a texture to a Look: a mask for its
// shape, and a mean colour and brightness range for its shading. The first test compares the Looks
// of all pairs of gems; the others cover repeatable output, refused sizes and outlines, and the
// command line with its exit codes.
struct Look {
  std::vector<bool> stone;       // the pixels at least half opaque
  std::array<double, 3> mean{};  // their mean colour
  int darkest = 255, brightest = 0;
};

Look LookOf(const engine::Texture& texture) {
  Look look;
  int count = 0;
  for (int y = 0; y < texture.Height(); ++y)
    for (int x = 0; x < texture.Width(); ++x) {
      const engine::Color32 p = texture.PixelAt(x, y);
      look.stone.push_back(p.a >= 128);
      // The mask takes pixels from half opacity up, but the colour figures take only nearly opaque
      // ones, so the blended rim of a stone does not shift its mean or its darkest value.
      if (p.a < 250) continue;
      ++count;
      look.mean[0] += p.r, look.mean[1] += p.g, look.mean[2] += p.b;
      const int brightness = (p.r + p.g + p.b) / 3;
      look.darkest = std::min(look.darkest, brightness);
      look.brightest = std::max(look.brightest, brightness);
    }
  // A texture without opaque pixels leaves count at 0; dividing by 1 then keeps the mean at zero
  // instead of making it NaN.
  for (double& channel : look.mean) channel /= count ? count : 1;
  return look;
}

TEST(GemSpritesTest, SixShadedStonesOfTheirOwnShapeAndColourAsABundleSource) {
  testsupport::TempDir out;
  const auto files = tools::WriteGemSprites(out.Path(), 96);
  ASSERT_EQ(files.size(), 6u);
  const auto assets = tools::CollectBundleAssets(out.Path());
  ASSERT_EQ(assets.size(), 6u);
  for (const auto& asset : assets) EXPECT_EQ(asset.kind, engine::AssetKind::Texture) << asset.name;

  std::vector<Look> looks;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto texture = engine::Texture::FromPng(engine::ReadExistingFile(file));
    ASSERT_EQ(texture->Width(), 96);
    ASSERT_EQ(texture->Height(), 96);
    // Clear corners and an opaque centre show that the stone sits in the middle and does not fill
    // the square.
    for (auto [x, y] : {std::pair{0, 0}, {95, 0}, {0, 95}, {95, 95}})
      EXPECT_EQ(texture->PixelAt(x, y).a, 0) << "corner " << x << "," << y;
    EXPECT_EQ(texture->PixelAt(48, 48).a, 255);
    looks.push_back(LookOf(*texture));
    // Shaded facets and a highlight, not one flat colour.
    EXPECT_GE(looks.back().brightest - looks.back().darkest, 100);
  }
  // Starting j at i + 1 visits each pair once and never compares a gem with itself: 15 pairs for
  // six gems.
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) {
      SCOPED_TRACE(files[i].filename().string() + " and " + files[j].filename().string());
      size_t differing = 0;
      for (size_t k = 0; k < looks[i].stone.size(); ++k)
        differing += looks[i].stone[k] != looks[j].stone[k];
      // At side 96 a mask has 9216 entries, so two shapes must differ in at least 368 pixels,
      // about 4 percent. The masks have equal length because both sides were asserted above.
      EXPECT_GE(differing, looks[i].stone.size() / 25) << "shapes too alike";
      double distance = 0;
      // The distance is the sum over the three channels: means of (200, 40, 40) and (170, 60, 50)
      // differ by 30 + 20 + 10 = 60 and would just pass.
      for (int c = 0; c < 3; ++c) distance += std::abs(looks[i].mean[c] - looks[j].mean[c]);
      EXPECT_GE(distance, 60) << "colours too alike";
    }
}

TEST(GemSpritesTest, TheSameGemAndSideGiveTheSameFile) {
  const tools::GemStyle& gem = tools::DemoGemStyles().front();
  EXPECT_EQ(tools::DrawGemPng(gem, 96), tools::DrawGemPng(gem, 96));
  EXPECT_NE(tools::DrawGemPng(gem, 96), tools::DrawGemPng(tools::DemoGemStyles().back(), 96));
}

TEST(GemSpritesTest, SidesOutsideTheirRangeAreRefused) {
  const tools::GemStyle& gem = tools::DemoGemStyles().front();
  // Both limits are themselves valid; the loop below takes the first value outside each, then zero
  // and a negative side.
  for (int side : {tools::kMinGemSide, tools::kMaxGemSide}) {
    const auto texture = engine::Texture::FromPng(tools::DrawGemPng(gem, side));
    EXPECT_EQ(texture->Width(), side);
  }
  for (int side : {tools::kMinGemSide - 1, tools::kMaxGemSide + 1, 0, -96}) {
    EXPECT_THROW(tools::DrawGemPng(gem, side), std::invalid_argument) << side;
  }
  tools::GemStyle flat = gem;
  // Two points enclose no area. The radii are cut to the same length, so the two lists still match
  // in size.
  flat.outline.resize(2);
  flat.radii.resize(2);
  EXPECT_THROW(tools::DrawGemPng(flat, 96), std::invalid_argument);
}

TEST(GemSpritesTest, TheCommandWritesTheGemsAndRefusesBadArguments) {
  testsupport::TempDir out;
  const fs::path folder = out.Path() / "gems";
  const auto ok = testsupport::RunCommand(M3GEMS_PATH, "--side 32 '" + folder.string() + "'");
  EXPECT_EQ(ok.exit_code, 0) << ok.output;
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    ++files;
    EXPECT_EQ(engine::Texture::FromPng(engine::ReadExistingFile(entry.path()))->Width(), 32);
  }
  EXPECT_EQ(files, 6u);

  const fs::path file = out.Path() / "a-file";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command runs.
  std::ofstream(file) << "x";
  struct Case {
    std::string arguments;
    int exit_code;
    std::string message;
  };
  // Exit code 2 stands for arguments that were refused, 1 for work that failed: the last case is a
  // well-formed call whose output folder is an existing file.
  const Case cases[] = {
      {"", 2, "expected 1 paths"},
      {"a b", 2, "expected 1 paths"},
      {"--side 15 x", 2, "--side must be a whole number from 16 to 1024, got '15'"},
      {"--side 96px x", 2, "got '96px'"},
      {"--colour red x", 2, "--colour"},
      {"'" + file.string() + "'", 1, "m3gems: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto run = testsupport::RunCommand(M3GEMS_PATH, c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
