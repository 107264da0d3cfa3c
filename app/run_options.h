#pragma once
// Command line of the runner (kUsage); --help anywhere asks for the usage
// alone, --lua-api for the Lua API alone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace app {

inline constexpr const char* kUsage =
    "usage: m3shell --build DIR [--data DIR] [--frames N | --seconds S] [--fps F] [--fast]\n"
    "               [--screen WxH] [--input FILE] [--snapshot FILE.png] [--strict]\n"
    "               [--console] [--stats] [--log-level error|warning|info|debug | --quiet]\n"
    "               [--source DIR [--watch]]\n"
    "       m3shell --lua-api[=markdown|luals]\n"
    "       m3shell --help";

struct ScreenSize {
  int width = 0, height = 0;  // pixels, kMinScreenSide to kMaxScreenSide
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// What --lua-api writes: a Markdown reference or lua-language-server stubs.
enum class LuaApiFormat { Markdown, LuaLanguageServer };

struct RunOptions {
  bool help = false;                    // print the usage and stop; nothing else is read
  std::optional<LuaApiFormat> lua_api;  // print the Lua API and stop; nothing else is read
  std::filesystem::path build_folder;
  std::optional<std::filesystem::path> data_folder;  // default: per-user folder of the app id
  std::optional<uint64_t> frames;
  std::optional<double> seconds;                        // finite, above 0
  double fps = 60;                                      // kMinFps to kMaxFps
  bool fast = false;                                    // virtual clock, no waiting between frames
  std::optional<ScreenSize> screen;                     // default: the engine's
  std::optional<std::filesystem::path> input;           // an input script
  std::optional<std::filesystem::path> snapshot;        // a picture of the screen at the end
  bool strict = false;                                  // an error line in the log fails the run
  bool console = false;                                 // Lua lines from standard input
  bool stats = false;                                   // frame-time and Lua figures at the end
  engine::LogLevel log_level = engine::LogLevel::Info;  // the log lines shown, up to this
  bool quiet = false;  // only Lua's own lines and the error lines are shown
  std::optional<std::filesystem::path> source;  // Lua modules from a plain source folder
  bool watch = false;                           // reload changed modules (needs source)
  bool window = false;                          // show the screen live; the mouse and keys drive it
};

inline constexpr int kMinScreenSide = 1;
inline constexpr int kMaxScreenSide = 16384;

inline constexpr double kMinFps = 1;
inline constexpr double kMaxFps = 1000;

// Throws std::invalid_argument with a one-line message on bad arguments.
RunOptions ParseRunOptions(const std::vector<std::string>& args);

// With a frame or time limit, the real time in seconds after the start past
// which Lua code still running is interrupted: the limit's span (the seconds,
// or the frames times the frame length) and as much again, at least 2 s more.
// The span is real time even with --fast, whose runs are quicker than that.
// Nothing without a limit.
std::optional<double> InterruptDeadline(const RunOptions& options);

// $XDG_DATA_HOME/<app id>, else $HOME/.local/share/<app id>.
std::filesystem::path DefaultDataFolder(const std::string& app_id);

}  // namespace app
