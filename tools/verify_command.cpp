// m3pack verify: the consistency of a CDN folder.

#include <ostream>
#include <stdexcept>

#include "cdn/publication_statement.h"
#include "host/build_config.h"
#include "tools/cdn_verify.h"
#include "tools/pack_command.h"

namespace tools {
namespace {

void Run(const std::vector<std::string>& args, std::ostream& out) {
  const auto parsed = ReadCommandArguments(args, {"--cdn", "--build"}, 0, {"--public-key"});
  std::vector<std::string> public_keys;
  // Without an entry for the option the list stays empty, and the folder is verified with no keys.
  if (const auto keys = parsed.repeated.find("--public-key"); keys != parsed.repeated.end())
    public_keys = keys->second;
  // One malformed key rejects the whole command, before the build configuration is loaded or the
  // folder verified.
  for (const auto& key : public_keys)
    if (!cdn::IsPublicKeyHex(key))
      throw UsageError("--public-key expects 64 hex digits (a .pub.txt of m3pack keygen)");
  const std::filesystem::path cdn = RequiredOption(parsed, "--cdn");
  const bool with_key = parsed.options.count("--build") != 0;
  // The result is not kept here and VerifyCdnFolder receives only the flag, so the load has to
  // come before that call.
  if (with_key) host::BuildConfig::LoadFromBuildFolder(RequiredOption(parsed, "--build"));
  const auto report = VerifyCdnFolder(cdn, with_key, public_keys);
  for (const auto& problem : report.problems) out << "problem: " << problem << "\n";
  // The problems are already printed, so the exception carries just their count and the folder:
  // one gives "1 problem in DIR", three give "3 problems in DIR". Throwing also keeps the summary
  // below from being printed.
  if (!report.problems.empty())
    throw std::runtime_error(std::to_string(report.problems.size()) +
                             (report.problems.size() == 1 ? " problem in " : " problems in ") +
                             cdn.string());
  out << cdn.string() << " is consistent: " << report.objects << " objects, " << report.twins
      << " compressed twins, " << report.catalogue_entries << " catalogue entries, ";
  // An unchecked statement adds nothing to the summary; a checked one says whether its signature
  // was checked too.
  if (report.statement_checked)
    out << (report.signature_checked ? "statement signed by a given key, "
                                     : "statement not checked against a key, ");
  if (report.manifest_checked)
    out << report.manifest_entries << " manifest entries\n";
  else
    out << "code manifest not checked (it is ciphered: give --build DIR for its key)\n";
}

}  // namespace

const PackCommand& VerifyCommand() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The initialiser is positional: name, summary, usage text, then the function to run.
  static const PackCommand command{
      "verify", "check that a CDN folder is consistent",
      "usage: m3pack verify --cdn CDNDIR [--build DIR] [--public-key HEX]...\n"
      "  Checks that every object's name is the SHA-1 of its bytes, that every compressed\n"
      "  twin <SHA-1>.gz decodes to the bytes of its object, that current.json names\n"
      "  a catalogue that is there, and that every catalogue entry resolves. With the key of\n"
      "  DIR/config.json it also deciphers the code manifest and checks that every key has a\n"
      "  catalogue entry whose object has the listed MD5. When current.json names a signed\n"
      "  statement, checks that it is there, well formed and names the current catalogue;\n"
      "  with --public-key (64 hex digits, repeatable) also that one of those keys signed\n"
      "  it (and that there is a statement). Lists every problem and exits with 1 when\n"
      "  there is one.",
      &Run};
  return command;
}

}  // namespace tools
