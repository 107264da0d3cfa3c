// m3gems: draws the demo's gem sprites into a folder, as a bundle source for
// `m3pack bundle`. Exit status 0 when written, 1 when they cannot be, 2 on
// bad arguments.

#include <iostream>
#include <string>
#include <vector>

#include "tools/command_arguments.h"
#include "tools/gem_sprites.h"

namespace {

// The 96 in this text is typed by hand, while the side used comes from tools::kDefaultGemSide, so
// the two have to be changed together.
constexpr const char* kUsage =
    "usage: m3gems [--side N] OUTDIR\n"
    "  Draws the demo's six gem sprites as OUTDIR/<name>.png, N x N pixels (default 96).";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (tools::AsksForHelp(args)) {
    std::cout << kUsage << "\n";
    return 0;
  }
  int side = tools::kDefaultGemSide;
  std::string folder;
  try {
    const auto parsed = tools::ReadCommandArguments(args, {"--side"}, 1);
    folder = parsed.positional.at(0);
    if (parsed.options.count("--side")) {
      const std::string& text = parsed.options.at("--side");
      // std::stoi stops at the first character that is no digit and reports in used how far it
      // came. For "64px" it returns 64 with used at 2, and the comparison with the text's 4
      // characters refuses it.
      size_t used = 0;
      int value = 0;
      try {
        value = std::stoi(text, &used);
      } catch (const std::exception&) {
        // Text without leading digits, or a number beyond int, makes stoi throw. A used of 0
        // cannot match non-empty text, so these get the range message too.
        used = 0;
      }
      if (used != text.size() || value < tools::kMinGemSide || value > tools::kMaxGemSide)
        throw tools::UsageError("--side must be a whole number from " +
                                std::to_string(tools::kMinGemSide) + " to " +
                                std::to_string(tools::kMaxGemSide) + ", got '" + text + "'");
      side = value;
    }
  } catch (const tools::UsageError& e) {
    std::cerr << "m3gems: " << e.what() << "\n" << kUsage << "\n";
    return 2;
  }
  // From here on a failure is one of the work, so it exits with 1 and does not repeat the usage.
  try {
    const auto written = tools::WriteGemSprites(folder, side);
    std::cout << "m3gems: drew " << written.size() << " gems of " << side << "x" << side
              << " pixels into " << folder << "\n";
  } catch (const std::exception& e) {
    std::cerr << "m3gems: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
