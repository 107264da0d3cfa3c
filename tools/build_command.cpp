// m3pack build: a folder of Lua sources into a build's ciphered resources and
// its code manifest.

#include <ostream>

#include "cdn/code_catalogue.h"
#include "host/build_config.h"
#include "tools/code_build.h"
#include "tools/pack_command.h"
#include "tools/resource_files.h"
#include "tools/terminal_progress.h"

namespace tools {
namespace {

void Run(const std::vector<std::string>& args, std::ostream& out) {
  const auto parsed = ReadCommandArguments(args, {"--build", "--source"}, 0);
  const std::filesystem::path build = RequiredOption(parsed, "--build");
  const std::filesystem::path source = RequiredOption(parsed, "--source");
  host::BuildConfig::LoadFromBuildFolder(build);
  TerminalProgress progress;
  const auto sources = ReadLuaSources(source, progress.Callback());
  CheckLuaSourcesCompile(sources, progress.Callback());
  const auto result = WriteBuildResources(sources, build / "resources", progress.Callback());
  out << "built " << result.modules << (result.modules == 1 ? " module" : " modules") << " into "
      << (build / "resources").string() << " (" << result.files_written
      << " files written, manifest " << cdn::kBuildManifestResource << ")\n";
  const CopiedResources copied = CopyResourceFiles(source, build / "resources");
  if (copied.files > 0) {
    out << "copied " << copied.files << (copied.files == 1 ? " other file" : " other files")
        << " into " << (build / "resources").string() << " (" << copied.written << " written)\n";
  }
}

}  // namespace

const PackCommand& BuildCommand() {
  static const PackCommand command{
      "build", "cipher Lua sources into a build's resources and write its code manifest",
      "usage: m3pack build --build DIR --source SRC\n"
      "  Every *.lua under SRC is the module at its relative path (a/b.lua is module a.b).\n"
      "  Each is compiled (a module that does not compile stops everything, naming the\n"
      "  file and line), ciphered with the key of DIR/config.json into\n"
      "  DIR/resources/<module path>.lua, and listed with the MD5 of its ciphered bytes\n"
      "  in the ciphered manifest DIR/resources/PackageResourceMd5.lua. Every other file\n"
      "  under SRC (images, texts, ...; not those whose name starts with \".\") is copied as\n"
      "  it is to DIR/resources/<its relative path>. Files that already hold the right\n"
      "  bytes are not rewritten.",
      &Run};
  return command;
}

}  // namespace tools
