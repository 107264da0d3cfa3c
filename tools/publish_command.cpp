// m3pack publish: a folder of Lua sources into a CDN folder, as a new
// published version.

#include <charconv>
#include <ostream>

#include "engine/io/whole_file.h"
#include "host/build_config.h"
#include "tools/cdn_publish.h"
#include "tools/pack_command.h"
#include "tools/terminal_progress.h"

namespace tools {
namespace {

// Days are bounded here, before anything is read or written, and each refusal gives the same
// message with the range.
int64_t ParseValidDays(const std::string& text) {
  int64_t days = 0;
  // from_chars skips no spaces and takes no plus sign, and it reports overflow through ec instead
  // of throwing. It also stops quietly at the first foreign character, hence the check that end is
  // the end of the text: "30d" leaves end at the "d" and is refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), days);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || days < 1 ||
      days > kMaxStatementValidDays)
    throw UsageError("--valid-days expects a whole number of days from 1 to " +
                     std::to_string(kMaxStatementValidDays));
  return days;
}

// Arguments are checked first, then the build's configuration is loaded, the sources are read and
// compiled, and Publish comes last. A bad option or a module that does not compile therefore ends
// the run by an exception before Publish is reached.
void Run(const std::vector<std::string>& args, std::ostream& out) {
  const auto parsed =
      ReadCommandArguments(args,
                           {"--build", "--source", "--cdn", "--cdn-version", "--min-client-version",
                            "--signing-key", "--valid-days"},
                           0);
  const std::filesystem::path build = RequiredOption(parsed, "--build");
  const std::filesystem::path source = RequiredOption(parsed, "--source");
  PublishOptions options;
  options.cdn = RequiredOption(parsed, "--cdn");
  // Without the option cdn_version stays unset, which leaves the choice of an id to Publish.
  if (parsed.options.count("--cdn-version")) {
    options.cdn_version = parsed.options.at("--cdn-version");
    if (!IsVersionText(*options.cdn_version))
      throw UsageError("--cdn-version expects 1 to 128 printable characters without spaces");
  }
  // Three cases are kept apart: an absent option leaves the field unset, so the published floor
  // stays; an empty value is set but empty and removes the floor; other text must pass
  // IsVersionText.
  if (parsed.options.count("--min-client-version")) {
    options.min_client_version = parsed.options.at("--min-client-version");
    if (!options.min_client_version->empty() && !IsVersionText(*options.min_client_version))
      throw UsageError("--min-client-version expects a version such as 0.14.1 (or '' for none)");
  }
  if (parsed.options.count("--valid-days")) {
    // The expiry is part of the signed statement, so without a key there would be nothing to carry
    // it.
    if (!parsed.options.count("--signing-key"))
      throw UsageError("--valid-days needs --signing-key");
    options.valid_days = ParseValidDays(parsed.options.at("--valid-days"));
  }
  if (parsed.options.count("--signing-key"))
    // Read only; the key stays in memory and in no message.
    options.signing_key_pem = engine::ReadExistingFile(RequiredOption(parsed, "--signing-key"));
  // This is the only use of the --build folder. It has to come before Publish, which ciphers the
  // modules with the key from that folder's configuration.
  host::BuildConfig::LoadFromBuildFolder(build);
  TerminalProgress progress;
  // The sources are read once, and the same object is handed to the compile check and to Publish,
  // so the modules published are the ones that were checked.
  const auto sources = ReadLuaSources(source, progress.Callback());
  CheckLuaSourcesCompile(sources, progress.Callback());
  const auto result = Publish(sources, options, progress.Callback());
  // All three conditions are needed. A run over unchanged sources can still add gzip twins for
  // objects that were already there, and then the full report below is printed.
  if (!result.current_changed && result.objects_written == 0 && result.twins_written == 0) {
    out << "nothing changed: version " << result.version.id << " (catalogue "
        << result.version.catalogue << ") is current in " << options.cdn.string() << "\n";
    return;
  }
  out << "published " << result.modules << (result.modules == 1 ? " module" : " modules") << " to "
      << options.cdn.string() << ": " << result.objects_written << " objects written ("
      << result.bytes_written << " bytes), " << result.objects_present << " already there, "
      << result.twins_written
      << (result.twins_written == 1 ? " compressed twin" : " compressed twins") << " written ("
      << result.twin_bytes_written << " bytes)\n"
      << "version " << result.version.id << ", catalogue " << result.version.catalogue
      << ", lowest client version "
      << (result.version.minClientVersion.empty() ? "none" : result.version.minClientVersion)
      << "\n";
  // The payload is present only for a signed publication, and its expires only when the statement
  // has an end.
  if (result.signed_payload) {
    out << "signed statement " << result.version.statement << ": version "
        << result.signed_payload->version << ", ";
    if (result.signed_payload->expires)
      out << "expires at " << *result.signed_payload->expires << " (unix seconds)\n";
    else
      out << "never expires\n";
  }
}

}  // namespace

// The command is a function-local static, so the reference stays valid for the whole run; the
// table in pack_main.cpp keeps its address.
const PackCommand& PublishCommand() {
  static const PackCommand command{
      "publish", "publish Lua sources to a CDN folder as a new version",
      "usage: m3pack publish --build DIR --source SRC --cdn CDNDIR [--cdn-version ID]\n"
      "                      [--min-client-version V] [--signing-key KEY [--valid-days N]]\n"
      "  Compiles every module of SRC (nothing is written when one fails), ciphers it with\n"
      "  the key of DIR/config.json and stores it as CDNDIR/objects/<SHA-1 of its bytes>,\n"
      "  with the ciphered code manifest and the plain catalogue; beside each object its\n"
      "  gzip twin <SHA-1>.gz where that is smaller (also for objects already there), for\n"
      "  clients that accept gzip. CDNDIR/current.json is replaced last, so a server never\n"
      "  sees a half-published version; objects are only added. ID is the version id\n"
      "  clients get (default: the catalogue's first 12 hex digits). Clients below\n"
      "  version V are told to update (default: the floor already published; '' removes\n"
      "  it). Publishing unchanged sources writes nothing.\n"
      "  With KEY (the private key m3pack keygen wrote) the publication is signed: a\n"
      "  statement naming the catalogue, with a version one more than the current one\n"
      "  (so every signed publish writes a new one), is stored as an object and named by\n"
      "  current.json; it expires N days after it is published (default: never). A folder\n"
      "  whose current publication is signed is only published to with KEY.",
      &Run};
  return command;
}

}  // namespace tools
