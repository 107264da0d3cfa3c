#include "app/run_options.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace app {
namespace {

template <class T>
T ParseNumber(const std::string& flag, const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument(flag + " expects a number, got '" + text + "'");
  return value;
}

}  // namespace

RunOptions ParseRunOptions(const std::vector<std::string>& args) {
  RunOptions options;
  bool have_build = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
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
      options.seconds = ParseNumber<double>(flag, value());
      if (*options.seconds < 0) throw std::invalid_argument("--seconds must not be negative");
    } else if (flag == "--fps") {
      options.fps = ParseNumber<double>(flag, value());
      if (!(options.fps > 0)) throw std::invalid_argument("--fps must be positive");
    } else if (flag == "--fast") {
      options.fast = true;
    } else {
      throw std::invalid_argument("unknown argument '" + flag + "'");
    }
  }
  if (!have_build) throw std::invalid_argument("--build DIR is required");
  if (options.frames && options.seconds)
    throw std::invalid_argument("--frames and --seconds exclude each other");
  return options;
}

std::filesystem::path DefaultDataFolder(const std::string& app_id) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / app_id;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share" / app_id;
  return std::filesystem::temp_directory_path() / app_id;
}

}  // namespace app
