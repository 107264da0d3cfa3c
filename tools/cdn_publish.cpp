/*
 * Turns Lua sources into objects named by their content and makes them the current version of a
 * CDN folder. PrepareContent builds the objects in memory; Publish checks the options and the
 * folder, adds a signed statement when it has a key, passes the objects to StoreObjects and then
 * switches current.json. The order must stay so: objects are flushed to disk before a name can
 * lead a reader to them. Work on single objects runs in parallel, while the steps themselves
 * follow one another.
 */
#include "tools/cdn_publish.h"

#include <atomic>
#include <ctime>
#include <set>
#include <stdexcept>
#include <system_error>

#include "cdn/code_catalogue.h"
#include "cdn/lua_table_text.h"
#include "cdn/object_id.h"
#include "cdn/publication_statement.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"
#include "host/crypt.h"
#include "tools/code_manifest.h"
#include "tools/gzip_coding.h"
#include "tools/parallel_for.h"

namespace tools {
namespace fs = std::filesystem;

// The objects are built from the inside out, since each layer holds ids of the one before: modules
// first, then the manifest, then the catalogue that lists them. Ids are computed in parallel, but
// entries are added on one thread in the order of modules, so thread timing cannot change the
// catalogue's text and with it its id.
PublishedContent PrepareContent(const std::vector<LuaSource>& sources, const Progress& progress) {
  const auto modules = CipherModules(sources, progress);
  std::vector<std::string> module_ids(modules.size());
  // The vector has its full size already and each task writes only its own slot, so no lock is
  // needed.
  ParallelFor(modules.size(),
              [&](size_t, size_t i) { module_ids[i] = cdn::ObjectIdOf(modules[i].ciphered); });
  PublishedContent content;
  std::set<std::string> ids;
  // Modules with equal ciphered bytes share one object: the second copy is dropped, but its id is
  // still returned, so both get a catalogue entry.
  auto add = [&](std::string bytes, std::string id) {
    if (ids.insert(id).second) content.objects.emplace_back(id, std::move(bytes));
    return id;
  };
  cdn::LuaTableEntries catalogue;
  catalogue.reserve(modules.size() + 1);
  for (size_t i = 0; i < modules.size(); ++i)
    catalogue.emplace_back(std::string(cdn::kCodeKeyPrefix) + modules[i].module_path,
                           add(modules[i].ciphered, module_ids[i]));
  std::string manifest = host::Crypt::CryptBytes(CodeManifestText(modules));
  // The id needs its own statement before the move. As arguments of one call, the two could be
  // evaluated in either order and the hash taken of a moved-from string.
  const std::string manifest_id = cdn::ObjectIdOf(manifest);
  content.manifest_id = add(std::move(manifest), manifest_id);
  catalogue.emplace_back(std::string(cdn::kCdnManifestKey), content.manifest_id);
  content.catalogue_text = cdn::WriteLuaTableText(catalogue);
  content.catalogue_id = add(content.catalogue_text, cdn::ObjectIdOf(content.catalogue_text));
  return content;
}

namespace {

// Stores the objects that are not there yet, each put in place whole under
// its name, and beside each its compressed twin where that is smaller and
// not there yet (also for an object published before twins were written);
// then flushes them to disk together: one flush of the file system instead
// of one per file.
void StoreObjects(const CdnFolder& folder,
                  const std::vector<std::pair<std::string, std::string>>& objects,
                  PublishResult& result, const Progress& progress) {
  // The worker threads share these counters; the plain fields of result are filled only after
  // ParallelFor has returned.
  std::atomic<size_t> written{0}, present{0}, twins{0};
  std::atomic<uint64_t> bytes_written{0}, twin_bytes{0};
  ParallelFor(
      objects.size(),
      [&](size_t, size_t i) {
        const auto& [id, bytes] = objects[i];
        const fs::path file = folder.Object(id);
        std::error_code ec;
        // Any error counts as "not there", and the create call below then settles whether the file
        // can be written.
        const auto size = fs::file_size(file, ec);
        const bool was_there = !ec;
        if (was_there) {
          // Content-addressed: an object that is there is the same object.
          if (size != bytes.size())
            throw std::runtime_error(file.string() + " is there with " + std::to_string(size) +
                                     " bytes instead of " + std::to_string(bytes.size()) +
                                     " (run m3pack verify)");
          ++present;
        } else if (engine::CreateFileAtomicallyUnflushed(file, bytes)) {
          ++written;
          bytes_written += bytes.size();
        } else {
          ++present;  // another publish put it there meanwhile
        }
        // After its object: an interrupted publish leaves no twin alone. So
        // a new object has none, and only an older one is looked at.
        const fs::path twin = folder.CompressedTwin(id);
        if (was_there && fs::exists(twin, ec)) return;
        // Nothing records that an object does not shrink, so one stored without a twin is
        // compressed again at each publish.
        const std::string compressed = GzipCompress(bytes);
        if (compressed.size() >= bytes.size()) return;
        // False means that another publish has already placed the twin, so it is not counted here.
        if (!engine::CreateFileAtomicallyUnflushed(twin, compressed)) return;
        ++twins;
        twin_bytes += compressed.size();
      },
      [&](size_t done) {
        if (progress) progress("storing", done, objects.size());
      });
  // On disk before current.json can name any of them.
  if (written > 0 || twins > 0) engine::FlushFileSystemOf(folder.Objects());
  result.objects_written = written;
  result.objects_present = present;
  result.bytes_written = bytes_written;
  result.twins_written = twins;
  result.twin_bytes_written = twin_bytes;
}

// The version of the statement current.json names; 0 when it names none.
int64_t CurrentStatementVersion(const CdnFolder& folder,
                                const std::optional<PublishedVersion>& current) {
  if (!current || current->statement.empty()) return 0;
  const auto bytes = engine::ReadWholeFile(folder.Object(current->statement));
  // The bytes are checked against their id before parsing, so a damaged statement cannot supply
  // the number the next version is counted from.
  if (!bytes || !cdn::IsObjectNamed(*bytes, current->statement))
    throw CdnFolderError("current.json names statement " + current->statement +
                         ", which is not a valid object (run m3pack verify)");
  try {
    return cdn::ParseStatement(*bytes).payload.version;
  } catch (const cdn::StatementError& e) {
    throw CdnFolderError("statement " + current->statement + ": " + e.what());
  }
}

// 64 bits are needed: the longest validity, 36500 days, is 3,153,600,000 seconds, more than a
// signed 32-bit integer holds.
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

// The options and the folder are checked first, then the content is prepared and signed, and only
// then is anything written. A refused option, a malformed current.json or a key that cannot sign
// therefore leaves the folder as it was.
PublishResult Publish(const std::vector<LuaSource>& sources, const PublishOptions& options,
                      const Progress& progress) {
  if (options.cdn_version && !IsVersionText(*options.cdn_version))
    throw std::invalid_argument("the CDN version \"" + *options.cdn_version +
                                "\" is not 1 to 128 printable characters without spaces");
  // An empty text skips the check because it is a valid request: it lifts the minimum.
  if (options.min_client_version && !options.min_client_version->empty() &&
      !IsVersionText(*options.min_client_version))
    throw std::invalid_argument("the client version \"" + *options.min_client_version +
                                "\" is not 1 to 128 printable characters without spaces");
  if (options.valid_days &&
      (*options.valid_days < 1 || *options.valid_days > kMaxStatementValidDays))
    throw std::invalid_argument("the statement's validity must be 1 to " +
                                std::to_string(kMaxStatementValidDays) + " days");
  const CdnFolder folder(options.cdn);
  const std::optional<PublishedVersion> current = folder.ReadCurrent();
  if (!options.signing_key_pem && current && !current->statement.empty())
    throw CdnFolderError(folder.CurrentFile().string() +
                         " names a signed statement: publish with a signing key");
  // Without a signing key this is 0, as the check above has let only a folder without a statement
  // through.
  const int64_t previous_version = CurrentStatementVersion(folder, current);

  PublishedContent content = PrepareContent(sources, progress);
  PublishResult result;
  std::string statement_id;
  if (options.signing_key_pem) {
    cdn::PublicationPayload payload;
    payload.catalogue = content.catalogue_id;
    payload.version = previous_version + 1;
    payload.published = options.now.value_or(static_cast<int64_t>(std::time(nullptr)));
    // Published at 1000 with 2 valid days, the statement expires at 1000 + 2 * 86400 = 173800.
    if (options.valid_days)
      payload.expires = payload.published + *options.valid_days * kSecondsPerDay;
    std::string statement = cdn::SignStatement(cdn::PayloadText(payload), *options.signing_key_pem);
    statement_id = cdn::ObjectIdOf(statement);
    // Written with the other objects, so before current.json names it.
    content.objects.emplace_back(statement_id, std::move(statement));
    result.signed_payload = payload;
  }
  result.modules = sources.size();
  // Creates the CDN folder itself too, so a first publish can start from a path that does not
  // exist yet.
  fs::create_directories(folder.Objects());
  StoreObjects(folder, content.objects, result, progress);

  result.version.catalogue = content.catalogue_id;
  result.version.id = options.cdn_version.value_or(content.catalogue_id.substr(0, 12));
  // value_or looks only at whether the option is set, so an empty text replaces the published
  // minimum instead of falling back to it.
  result.version.minClientVersion =
      options.min_client_version.value_or(current ? current->minClientVersion : "");
  result.version.statement = statement_id;
  // An unsigned publish that changes nothing leaves current.json alone and does not run
  // before_switch. A signed one replaces it each time, because the higher statement version gives
  // the statement a new id.
  if (!current || *current != result.version) {
    if (options.before_switch) options.before_switch();
    folder.WriteCurrent(result.version);
    result.current_changed = true;
  }
  return result;
}

}  // namespace tools
