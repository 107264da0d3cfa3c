/*
 * Checks how the runner's argument list becomes a set of options, and how a time limit becomes the
 * moment at which Lua is interrupted. The first test feeds valid lists to the parser and reads
 * back fields, defaults and the accepted ends of ranges. The second expects std::invalid_argument
 * with a one-line message for each faulty list. The last passes parsed options on to
 * InterruptDeadline, so it depends on the parser's default frame rate as well. The parser is
 * called with plain strings, without starting the runner.
 */
#include "app/run_options.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Flags are spread over several calls because some cannot stand together, such as --frames with
// --seconds or --quiet with --log-level.
TEST(RunOptionsTest, ParsesEveryFlag) {
  auto o = app::ParseRunOptions(
      {"--build", "b", "--data", "d", "--frames", "12", "--fps", "30", "--fast"});
  EXPECT_EQ(o.build_folder, "b");
  EXPECT_EQ(o.data_folder, std::filesystem::path("d"));
  EXPECT_EQ(o.frames, 12u);
  // An unset optional, not zero: the limit that was not given stays absent, so the two kinds of
  // limit can be told apart.
  EXPECT_FALSE(o.seconds);
  EXPECT_EQ(o.fps, 30);
  EXPECT_TRUE(o.fast);
  EXPECT_EQ(app::ParseRunOptions({"--build", "b", "--seconds", "2.5"}).seconds, 2.5);
  // 1 and 1000 are the ends of the allowed range and are themselves accepted; the rejection table
  // holds values just outside, such as 0.5.
  EXPECT_EQ(app::ParseRunOptions({"--build", "b", "--fps", "1"}).fps, 1);
  EXPECT_EQ(app::ParseRunOptions({"--build", "b", "--fps", "1000"}).fps, 1000);

  auto r = app::ParseRunOptions({"--build", "b", "--screen", "720x1280", "--input", "steps.txt",
                                 "--snapshot", "out/end.png", "--strict", "--window"});
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(r.screen, (app::ScreenSize{720, 1280}));
  EXPECT_EQ(r.input, std::filesystem::path("steps.txt"));
  EXPECT_EQ(r.snapshot, std::filesystem::path("out/end.png"));
  EXPECT_TRUE(r.strict);
  auto w = app::ParseRunOptions({"--build", "b", "--watch", "--source", "src"});
  EXPECT_EQ(w.source, std::filesystem::path("src"));
  EXPECT_TRUE(w.watch);
  auto s = app::ParseRunOptions({"--build", "b", "--source", "src"});
  EXPECT_EQ(s.source, std::filesystem::path("src"));
  EXPECT_FALSE(s.watch);
  EXPECT_TRUE(r.window);
  auto defaults = app::ParseRunOptions({"--build", "b"});
  EXPECT_FALSE(defaults.screen || defaults.input || defaults.snapshot || defaults.strict ||
               defaults.help || defaults.source || defaults.watch || defaults.window);
  // Both ends of the range for a side in one value: 1 and 16384 pass, while 0 and 16385 are
  // refused in the next test.
  EXPECT_EQ(app::ParseRunOptions({"--build", "b", "--screen", "1x16384"}).screen,
            (app::ScreenSize{1, 16384}));
  EXPECT_FALSE(defaults.console || defaults.stats || defaults.quiet);
  EXPECT_EQ(defaults.log_level, engine::LogLevel::Info);
  auto lua = app::ParseRunOptions({"--build", "b", "--console", "--stats", "--quiet"});
  EXPECT_TRUE(lua.console && lua.stats && lua.quiet);
  const std::pair<const char*, engine::LogLevel> levels[] = {{"error", engine::LogLevel::Error},
                                                             {"warning", engine::LogLevel::Warning},
                                                             {"info", engine::LogLevel::Info},
                                                             {"debug", engine::LogLevel::Debug}};
  for (const auto& [name, level] : levels)
    EXPECT_EQ(app::ParseRunOptions({"--build", "b", "--log-level", name}).log_level, level) << name;
  // --help anywhere asks for the usage alone, whatever else is there.
  EXPECT_TRUE(app::ParseRunOptions({"--help"}).help);
  // The frame count is not a number and --build is missing, either of which would throw on its
  // own, yet the help request wins.
  EXPECT_TRUE(app::ParseRunOptions({"--frames", "x", "-h"}).help);
}

TEST(RunOptionsTest, RejectsBadArgumentsWithOneLine) {
  struct Case {
    Args args;
    const char* message;  // part of the error
  };
  // Rows not about --build itself supply it, so that its absence does not hide the fault under
  // test. The wording separates two stages: "60x" and "1e999" fail to parse as numbers, the latter
  // because it overflows a double, while "inf", "nan" and "1e-300" parse and are then refused by
  // the range check. A bare ".png" is refused because nothing comes before the ending.
  const Case cases[] = {
      {{}, "--build DIR is required"},
      {{"--frames", "3"}, "--build DIR is required"},
      {{"--build"}, "--build needs a value"},
      {{"--build", "b", "--frames", "x"}, "--frames expects a number, got 'x'"},
      {{"--build", "b", "--frames", "-1"}, "--frames expects a number"},
      {{"--build", "b", "--frames", "1", "--seconds", "1"}, "exclude each other"},
      {{"--build", "b", "--colour"}, "unknown argument '--colour'"},
      {{"--build", "b", "--log-level", "verbose"},
       "--log-level expects error, warning, info or debug, got 'verbose'"},
      {{"--build", "b", "--log-level"}, "--log-level needs a value"},
      {{"--build", "b", "--quiet", "--log-level", "debug"},
       "--log-level and --quiet exclude each other"},
      {{"--build", "b", "--watch"}, "--watch needs --source DIR"},
      {{"--build", "b", "--source"}, "--source needs a value"},
      // Time limits: finite and above zero.
      {{"--build", "b", "--seconds", "-2"}, "--seconds must be a finite number above 0, got '-2'"},
      {{"--build", "b", "--seconds", "0"}, "--seconds must be a finite number above 0"},
      {{"--build", "b", "--seconds", "nan"}, "--seconds must be a finite number above 0"},
      {{"--build", "b", "--seconds", "-nan"}, "--seconds must be a finite number above 0"},
      {{"--build", "b", "--seconds", "inf"}, "--seconds must be a finite number above 0"},
      {{"--build", "b", "--seconds", "1e999"}, "--seconds expects a number, got '1e999'"},
      // Frame rates: 1 to 1000 frames per second.
      {{"--build", "b", "--fps", "0"}, "--fps must be between 1 and 1000, got '0'"},
      {{"--build", "b", "--fps", "inf"}, "--fps must be between 1 and 1000"},
      {{"--build", "b", "--fps", "nan"}, "--fps must be between 1 and 1000"},
      {{"--build", "b", "--fps", "1e-300"}, "--fps must be between 1 and 1000"},
      {{"--build", "b", "--fps", "0.5"}, "--fps must be between 1 and 1000"},
      {{"--build", "b", "--fps", "1e300"}, "--fps must be between 1 and 1000"},
      {{"--build", "b", "--fps", "60x"}, "--fps expects a number, got '60x'"},
      // Screens: WIDTHxHEIGHT, 1 to 16384 pixels a side.
      {{"--build", "b", "--screen", "1080"},
       "--screen expects WIDTHxHEIGHT with sides from 1 to "
       "16384 pixels, got '1080'"},
      {{"--build", "b", "--screen", "x1920"}, "got 'x1920'"},
      {{"--build", "b", "--screen", "1080x"}, "got '1080x'"},
      {{"--build", "b", "--screen", "0x1920"}, "got '0x1920'"},
      {{"--build", "b", "--screen", "-1x1920"}, "got '-1x1920'"},
      {{"--build", "b", "--screen", "+1x1920"}, "got '+1x1920'"},
      {{"--build", "b", "--screen", "16385x10"}, "got '16385x10'"},
      {{"--build", "b", "--screen", "10x10x10"}, "got '10x10x10'"},
      {{"--build", "b", "--screen", "10 x10"}, "got '10 x10'"},
      {{"--build", "b", "--screen"}, "--screen needs a value"},
      {{"--build", "b", "--snapshot", "a.jpg"}, "--snapshot expects a file name ending in .png"},
      {{"--build", "b", "--snapshot", ".png"}, "ending in .png"},
      {{"--build", "b", "--input"}, "--input needs a value"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    try {
      // A normal return is the failure here. An exception of another type is not caught below, so
      // it fails the test too.
      app::ParseRunOptions(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      // The runner's callers rely on one line per bad argument, so a line break inside the message
      // counts as an error.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

// The real time after which Lua still running is interrupted: the limit's
// span (the seconds, or the frames at the frame rate) and as much again, at
// least 2 s more.
TEST(RunOptionsTest, InterruptDeadlineFollowsTheLimit) {
  struct Case {
    Args args;
    // Empty means no limit was given, so Lua is never interrupted for running too long.
    std::optional<double> deadline;
  };
  // The deadline is the span plus the larger of the span and 2 s. Three frames at the default 60
  // per second last 0.05 s, which gives 2.05; 600 frames at 30 last 20 s, which gives 40, and
  // --fast does not change that. Zero frames still leave the 2 s of grace.
  const Case cases[] = {
      {{"--build", "b"}, std::nullopt},
      {{"--build", "b", "--frames", "3"}, 3.0 / 60 + 2},
      {{"--build", "b", "--frames", "0"}, 2.0},
      {{"--build", "b", "--frames", "600", "--fps", "30", "--fast"}, 40.0},
      {{"--build", "b", "--seconds", "0.5"}, 2.5},
      {{"--build", "b", "--seconds", "10"}, 20.0},
  };
  for (const auto& c : cases) {
    auto deadline = app::InterruptDeadline(app::ParseRunOptions(c.args));
    // Must stop the test on a mismatch, because the comparison below dereferences the expected
    // value whenever a deadline was returned.
    ASSERT_EQ(deadline.has_value(), c.deadline.has_value()) << c.args.size();
    if (deadline) {
      // Compares with a tolerance of a few units in the last place, since 3.0 / 60 has no exact
      // binary form.
      EXPECT_DOUBLE_EQ(*deadline, *c.deadline) << c.args.size();
    }
  }
}

}  // namespace
