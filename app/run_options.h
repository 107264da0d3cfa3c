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
  std::optional<double> seconds;
  double fps = 60;
  bool fast = false;  // virtual clock, no waiting between frames
};

// Throws std::invalid_argument with a one-line message on bad arguments.
RunOptions ParseRunOptions(const std::vector<std::string>& args);

// $XDG_DATA_HOME/<app id>, else $HOME/.local/share/<app id>.
std::filesystem::path DefaultDataFolder(const std::string& app_id);

}  // namespace app
