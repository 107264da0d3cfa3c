#pragma once
// Command line of the runner:
//   m3shell --build DIR [--data DIR] [--frames N | --seconds S] [--fps F] [--fast]

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RunOptions {
  std::filesystem::path build_folder;
  std::optional<std::filesystem::path> data_folder;  // default: per-user folder of the app id
  std::optional<uint64_t> frames;
  std::optional<double> seconds;  // finite, above 0
  double fps = 60;                // kMinFps to kMaxFps
  bool fast = false;              // virtual clock, no waiting between frames
};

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
