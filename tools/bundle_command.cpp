// m3pack bundle: a folder of asset sources into one scrambled bundle file.

#include <ostream>
#include <string>

#include "assets/bundle_scrambling.h"
#include "tools/bundle_tool.h"
#include "tools/command_arguments.h"
#include "tools/pack_command.h"

namespace tools {
namespace {

void Run(const std::vector<std::string>& args, std::ostream& out) {
  const auto parsed = ReadCommandArguments(args, {"--key", "--name"}, 2);
  const uint8_t key = parsed.options.count("--key") ? ParseKeyArgument(parsed.options.at("--key"))
                                                    : assets::kDefaultScramblingKey;
  const std::filesystem::path source = parsed.positional[0];
  const std::filesystem::path output = parsed.positional[1];
  const std::string name =
      parsed.options.count("--name") ? parsed.options.at("--name") : output.filename().string();
  if (name.empty()) throw UsageError("the bundle needs a name (--name)");
  const size_t count = WriteScrambledBundle(source, output, name, key);
  out << "bundled " << count << (count == 1 ? " asset" : " assets") << " into " << output.string()
      << " (bundle \"" << name << "\")\n";
}

}  // namespace

const PackCommand& BundleCommand() {
  static const std::string usage =
      "usage: m3pack bundle [--key K] [--name NAME] SRC OUT\n"
      "  Every file under the folder SRC becomes an asset of the bundle written to OUT,\n"
      "  named by its relative path without extension; its kind comes from the extension\n"
      "  (.txt .json .lua .xml .csv .md .yaml .yml text, .png texture, .curve curve,\n"
      "  .manifest manifest, anything else bytes). The file is scrambled with the\n"
      "  one-byte key K (0-255 or 0x00-0xff; default " +
      std::to_string(assets::kDefaultScramblingKey) +
      ", a build's default key).\n"
      "  NAME is the bundle's own name (default: OUT's file name).";
  static const PackCommand command{"bundle", "build a scrambled asset bundle from a folder", usage,
                                   &Run};
  return command;
}

}  // namespace tools
