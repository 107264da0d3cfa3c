// m3pack publish: a folder of Lua sources into a CDN folder, as a new
// published version.

#include <ostream>

#include "host/build_config.h"
#include "tools/cdn_publish.h"
#include "tools/pack_command.h"
#include "tools/terminal_progress.h"

namespace tools {
namespace {

void Run(const std::vector<std::string>& args, std::ostream& out) {
  const auto parsed = ReadCommandArguments(
      args, {"--build", "--source", "--cdn", "--cdn-version", "--min-client-version"}, 0);
  const std::filesystem::path build = RequiredOption(parsed, "--build");
  const std::filesystem::path source = RequiredOption(parsed, "--source");
  PublishOptions options;
  options.cdn = RequiredOption(parsed, "--cdn");
  if (parsed.options.count("--cdn-version")) {
    options.cdn_version = parsed.options.at("--cdn-version");
    if (!IsVersionText(*options.cdn_version))
      throw UsageError("--cdn-version expects 1 to 128 printable characters without spaces");
  }
  if (parsed.options.count("--min-client-version")) {
    options.min_client_version = parsed.options.at("--min-client-version");
    if (!options.min_client_version->empty() && !IsVersionText(*options.min_client_version))
      throw UsageError("--min-client-version expects a version such as 0.14.1 (or '' for none)");
  }
  host::BuildConfig::LoadFromBuildFolder(build);
  TerminalProgress progress;
  const auto sources = ReadLuaSources(source, progress.Callback());
  CheckLuaSourcesCompile(sources, progress.Callback());
  const auto result = Publish(sources, options, progress.Callback());
  if (!result.current_changed && result.objects_written == 0) {
    out << "nothing changed: version " << result.version.id << " (catalogue "
        << result.version.catalogue << ") is current in " << options.cdn.string() << "\n";
    return;
  }
  out << "published " << result.modules << (result.modules == 1 ? " module" : " modules") << " to "
      << options.cdn.string() << ": " << result.objects_written << " objects written ("
      << result.bytes_written << " bytes), " << result.objects_present << " already there\n"
      << "version " << result.version.id << ", catalogue " << result.version.catalogue
      << ", lowest client version "
      << (result.version.minClientVersion.empty() ? "none" : result.version.minClientVersion)
      << "\n";
}

}  // namespace

const PackCommand& PublishCommand() {
  static const PackCommand command{
      "publish", "publish Lua sources to a CDN folder as a new version",
      "usage: m3pack publish --build DIR --source SRC --cdn CDNDIR [--cdn-version ID]\n"
      "                      [--min-client-version V]\n"
      "  Compiles every module of SRC (nothing is written when one fails), ciphers it with\n"
      "  the key of DIR/config.json and stores it as CDNDIR/objects/<SHA-1 of its bytes>,\n"
      "  with the ciphered code manifest and the plain catalogue. CDNDIR/current.json is\n"
      "  replaced last, so a server never sees a half-published version; objects are only\n"
      "  added. ID is the version id clients get (default: the catalogue's first 12 hex\n"
      "  digits). Clients below version V are told to update (default: the floor already\n"
      "  published; '' removes it). Publishing unchanged sources writes nothing.",
      &Run};
  return command;
}

}  // namespace tools
