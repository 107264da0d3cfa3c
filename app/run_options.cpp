/*
 * Turns the runner's arguments into a RunOptions, and derives from options an interrupt time and
 * from an app id a default data folder. ParseRunOptions looks for a help request first, then for a
 * Lua API request, and only then reads the flags one by one. Small parsers each convert one value
 * and throw with the flag's name and the text they got. Rules that span several flags are checked
 * after the loop, so the order of the flags does not matter to them.
 */
#include "app/run_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace app {
namespace {

template <class T>
T ParseNumber(const std::string& flag, const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what refuses
  // "12abc". It also takes no leading space or plus sign, and no minus for the unsigned frame
  // count.
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument(flag + " expects a number, got '" + text + "'");
  return value;
}

// A finite --seconds above 0; nan, inf and 0 could never end a run.
double ParseSeconds(const std::string& flag, const std::string& text) {
  const double value = ParseNumber<double>(flag, text);
  if (!std::isfinite(value) || value <= 0)
    throw std::invalid_argument(flag + " must be a finite number above 0, got '" + text + "'");
  return value;
}

// A frame length the clock can advance by and the pacing can wait for.
double ParseFps(const std::string& flag, const std::string& text) {
  const double value = ParseNumber<double>(flag, text);
  // Written as a negated range so that nan, for which both comparisons are false, is refused too.
  if (!(value >= kMinFps && value <= kMaxFps))
    throw std::invalid_argument(flag + " must be between " +
                                std::to_string(static_cast<int>(kMinFps)) + " and " +
                                std::to_string(static_cast<int>(kMaxFps)) + ", got '" + text + "'");
  return value;
}

// WIDTHxHEIGHT in pixels, each side kMinScreenSide to kMaxScreenSide.
ScreenSize ParseScreen(const std::string& flag, const std::string& text) {
  ScreenSize screen;
  // Splits at the first x: "1280x720" gives 1280 and 720. In "1x2x3" the second side is "2x3",
  // which fails because its digits end before the text does.
  const size_t x = text.find('x');
  auto side = [&](std::string_view digits, int& out) {
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size() &&
           out >= kMinScreenSide && out <= kMaxScreenSide;
  };
  const std::string_view all = text;
  if (x == std::string::npos || !side(all.substr(0, x), screen.width) ||
      !side(all.substr(x + 1), screen.height))
    throw std::invalid_argument(flag + " expects WIDTHxHEIGHT with sides from " +
                                std::to_string(kMinScreenSide) + " to " +
                                std::to_string(kMaxScreenSide) + " pixels, got '" + text + "'");
  return screen;
}

std::filesystem::path ParsePng(const std::string& flag, const std::string& text) {
  // Something must stand before the ending, so ".png" alone is refused. The match is
  // case-sensitive.
  if (text.size() <= 4 || text.substr(text.size() - 4) != ".png")
    throw std::invalid_argument(flag + " expects a file name ending in .png, got '" + text + "'");
  return text;
}

engine::LogLevel ParseLogLevel(const std::string& flag, const std::string& text) {
  if (text == "error") return engine::LogLevel::Error;
  if (text == "warning") return engine::LogLevel::Warning;
  if (text == "info") return engine::LogLevel::Info;
  if (text == "debug") return engine::LogLevel::Debug;
  throw std::invalid_argument(flag + " expects error, warning, info or debug, got '" + text + "'");
}

}  // namespace

RunOptions ParseRunOptions(const std::vector<std::string>& args) {
  RunOptions options;
  // A full pass of its own, so help wins over a bad argument before or after it, and even counts
  // where it stands as another flag's value.
  for (const auto& arg : args)
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
  // The first API argument decides: a valid one returns before later arguments are looked at.
  for (const auto& arg : args) {
    if (arg == "--lua-api" || arg == "--lua-api=markdown") {
      options.lua_api = LuaApiFormat::Markdown;
      return options;
    }
    if (arg == "--lua-api=luals") {
      options.lua_api = LuaApiFormat::LuaLanguageServer;
      return options;
    }
    if (arg.starts_with("--lua-api="))
      throw std::invalid_argument("--lua-api takes markdown or luals, got '" + arg.substr(10) +
                                  "'");
  }
  bool have_build = false;
  // log_level defaults to Info, so its value alone cannot tell whether the flag was given.
  bool have_level = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves i on to the value, so the loop does not read it as a flag; `flag` still refers to the
    // earlier element, so messages name the right one. The next argument is taken whatever it
    // looks like: "--data --fast" makes "--fast" the folder.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
      return args[++i];
    };
    if (flag == "--build") {
      options.build_folder = value();
      have_build = true;
    } else if (flag == "--data") {
      options.data_folder = std::filesystem::path(value());
    } else if (flag == "--frames") {
      options.frames = ParseNumber<uint64_t>(flag, value());
    } else if (flag == "--seconds") {
      options.seconds = ParseSeconds(flag, value());
    } else if (flag == "--fps") {
      options.fps = ParseFps(flag, value());
    } else if (flag == "--fast") {
      options.fast = true;
    } else if (flag == "--screen") {
      options.screen = ParseScreen(flag, value());
    } else if (flag == "--input") {
      options.input = std::filesystem::path(value());
    } else if (flag == "--snapshot") {
      options.snapshot = ParsePng(flag, value());
    } else if (flag == "--strict") {
      options.strict = true;
    } else if (flag == "--console") {
      options.console = true;
    } else if (flag == "--stats") {
      options.stats = true;
    } else if (flag == "--log-level") {
      options.log_level = ParseLogLevel(flag, value());
      have_level = true;
    } else if (flag == "--quiet") {
      options.quiet = true;
    } else if (flag == "--source") {
      options.source = std::filesystem::path(value());
    } else if (flag == "--watch") {
      options.watch = true;
    } else if (flag == "--window") {
      options.window = true;
    } else {
      throw std::invalid_argument("unknown argument '" + flag + "'");
    }
  }
  if (!have_build) throw std::invalid_argument("--build DIR is required");
  // Presence counts, not the value, so --frames 0 with --seconds is refused as well.
  if (options.frames && options.seconds)
    throw std::invalid_argument("--frames and --seconds exclude each other");
  if (have_level && options.quiet)
    throw std::invalid_argument("--log-level and --quiet exclude each other");
  if (options.watch && !options.source)
    throw std::invalid_argument("--watch needs --source DIR (it reloads that folder's modules)");
  return options;
}

std::optional<double> InterruptDeadline(const RunOptions& options) {
  constexpr double kGrace = 2;
  std::optional<double> span;
  if (options.seconds) span = *options.seconds;
  // The division relies on fps being above 0, which ParseFps ensures. 600 frames at 60 fps span 10
  // s and give 20; 30 frames span 0.5 s and give 2.5, since the 2 s grace is then the larger part.
  if (options.frames) span = static_cast<double>(*options.frames) / options.fps;
  if (!span) return std::nullopt;
  return *span + std::max(*span, kGrace);
}

std::filesystem::path DefaultDataFolder(const std::string& app_id) {
  // A variable that is set but empty counts as unset and falls through to the next choice. With
  // neither usable, the folder goes under the system's temporary directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / app_id;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share" / app_id;
  return std::filesystem::temp_directory_path() / app_id;
}

}  // namespace app
