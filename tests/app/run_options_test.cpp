#include "app/run_options.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

TEST(RunOptionsTest, ParsesEveryFlag) {
  auto o = app::ParseRunOptions(
      {"--build", "b", "--data", "d", "--frames", "12", "--fps", "30", "--fast"});
  EXPECT_EQ(o.build_folder, "b");
  EXPECT_EQ(o.data_folder, std::filesystem::path("d"));
  EXPECT_EQ(o.frames, 12u);
  EXPECT_FALSE(o.seconds);
  EXPECT_EQ(o.fps, 30);
  EXPECT_TRUE(o.fast);
  EXPECT_EQ(app::ParseRunOptions({"--build", "b", "--seconds", "2.5"}).seconds, 2.5);
}

TEST(RunOptionsTest, RejectsBadArguments) {
  const Args bad[] = {
      {},
      {"--frames", "3"},
      {"--build"},
      {"--build", "b", "--frames", "x"},
      {"--build", "b", "--frames", "-1"},
      {"--build", "b", "--fps", "0"},
      {"--build", "b", "--seconds", "-2"},
      {"--build", "b", "--frames", "1", "--seconds", "1"},
      {"--build", "b", "--colour"},
  };
  for (auto& args : bad) EXPECT_THROW(app::ParseRunOptions(args), std::invalid_argument);
}

}  // namespace
