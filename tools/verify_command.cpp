// m3pack verify: the consistency of a CDN folder.

#include <ostream>
#include <stdexcept>

#include "host/build_config.h"
#include "tools/cdn_verify.h"
#include "tools/pack_command.h"

namespace tools {
namespace {

void Run(const std::vector<std::string>& args, std::ostream& out) {
  const auto parsed = ReadCommandArguments(args, {"--cdn", "--build"}, 0);
  const std::filesystem::path cdn = RequiredOption(parsed, "--cdn");
  const bool with_key = parsed.options.count("--build") != 0;
  if (with_key) host::BuildConfig::LoadFromBuildFolder(RequiredOption(parsed, "--build"));
  const auto report = VerifyCdnFolder(cdn, with_key);
  for (const auto& problem : report.problems) out << "problem: " << problem << "\n";
  if (!report.problems.empty())
    throw std::runtime_error(std::to_string(report.problems.size()) +
                             (report.problems.size() == 1 ? " problem in " : " problems in ") +
                             cdn.string());
  out << cdn.string() << " is consistent: " << report.objects << " objects, "
      << report.catalogue_entries << " catalogue entries, ";
  if (report.manifest_checked)
    out << report.manifest_entries << " manifest entries\n";
  else
    out << "code manifest not checked (it is ciphered: give --build DIR for its key)\n";
}

}  // namespace

const PackCommand& VerifyCommand() {
  static const PackCommand command{
      "verify", "check that a CDN folder is consistent",
      "usage: m3pack verify --cdn CDNDIR [--build DIR]\n"
      "  Checks that every object's name is the SHA-1 of its bytes, that current.json names\n"
      "  a catalogue that is there, and that every catalogue entry resolves. With the key of\n"
      "  DIR/config.json it also deciphers the code manifest and checks that every key has a\n"
      "  catalogue entry whose object has the listed MD5. Lists every problem and exits\n"
      "  with 1 when there is one.",
      &Run};
  return command;
}

}  // namespace tools
