// m3pack assetpack: a folder of (scrambled) bundle files into the stand-in of
// an install-time asset pack.

#include <ostream>

#include "tools/asset_pack_tool.h"
#include "tools/command_arguments.h"
#include "tools/pack_command.h"

namespace tools {
namespace {

void Run(const std::vector<std::string>& args, std::ostream& out) {
  const auto parsed = ReadCommandArguments(args, {"--max-pack-bytes"}, 2);
  const uint64_t limit =
      parsed.options.count("--max-pack-bytes")
          ? ParseByteCount("--max-pack-bytes", parsed.options.at("--max-pack-bytes"))
          : kDefaultMaxPackFileBytes;
  const auto index = WriteAssetPack(parsed.positional[0], parsed.positional[1], limit);
  out << "packed " << index.size() << (index.size() == 1 ? " asset" : " assets") << " into "
      << parsed.positional[1] << "\n";
}

}  // namespace

const PackCommand& AssetPackCommand() {
  static const PackCommand command{
      "assetpack", "build an install-time asset pack folder from a folder of bundle files",
      "usage: m3pack assetpack [--max-pack-bytes N] SRC PACK\n"
      "  Every file under SRC becomes an asset of the pack, named by its relative path,\n"
      "  copied as it is. PACK (e.g. BUILD/assetpacks/EncryptedAssetBundles) receives\n"
      "  the pack files pack-<n>.bin, each up to N bytes (default 64 MiB), and index.json.",
      &Run};
  return command;
}

}  // namespace tools
