// m3pack cipher: one file ciphered or deciphered with a build's key, to look
// into a shipped or published file.

#include <ostream>

#include "host/build_config.h"
#include "tools/code_build.h"
#include "tools/pack_command.h"

namespace tools {
namespace {

void Run(const std::vector<std::string>& args, std::ostream& out) {
  const auto parsed = ReadCommandArguments(args, {"--build"}, 2);
  host::BuildConfig::LoadFromBuildFolder(RequiredOption(parsed, "--build"));
  CipherFile(parsed.positional[0], parsed.positional[1]);
  out << "ciphered " << parsed.positional[0] << " into " << parsed.positional[1] << "\n";
}

}  // namespace

const PackCommand& CipherCommand() {
  static const PackCommand command{
      "cipher", "cipher or decipher one file with a build's key",
      "usage: m3pack cipher --build DIR IN OUT\n"
      "  Writes IN ciphered with the key of DIR/config.json to OUT. The cipher is symmetric:\n"
      "  a ciphered resource or CDN object comes out plain.",
      &Run};
  return command;
}

}  // namespace tools
