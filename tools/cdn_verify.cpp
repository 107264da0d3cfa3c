/*
 * Checks a CDN folder against itself and collects what is wrong as lines of a report. The objects
 * are hashed first, which fills the set of valid ids that the later checks consult before they
 * open an object. From there the path follows the names: current.json to the statement and the
 * catalogue, and the catalogue to the manifest. A problem does not end the run by itself; a check
 * is left out only when what it builds on is absent or unusable, so one run can report several
 * problems.
 */
#include "tools/cdn_verify.h"

#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "cdn/code_catalogue.h"
#include "cdn/lua_table.h"
#include "cdn/object_id.h"
#include "cdn/publication_statement.h"
#include "engine/io/whole_file.h"
#include "host/crypt.h"
#include "tools/cdn_folder.h"
#include "tools/gzip_coding.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

// Serves a single Run: the report is moved out at the end, and the sets filled on the way are not
// cleared.
class Verifier {
 public:
  Verifier(const fs::path& cdn, bool with_key, const std::vector<std::string>& public_keys)
      : folder_(cdn), with_key_(with_key), public_keys_(public_keys) {}

  // CheckObjects must come first, because until it has filled valid_ each id would look invalid.
  // The explicit std::move is needed because report_ is a member, which a plain return would copy.
  VerifyReport Run() {
    CheckObjects();
    const auto current = ReadCurrent();
    if (!current) return std::move(report_);
    CheckStatement(*current);
    const auto catalogue = Catalogue(current->catalogue);
    if (!catalogue) return std::move(report_);
    const auto manifest = catalogue->find(std::string(cdn::kCdnManifestKey));
    // A manifest that does not resolve gets no line here, since Catalogue has already reported its
    // entry. Without the key its text cannot be deciphered, so its contents are left unchecked.
    if (manifest == catalogue->end()) {
      Problem("catalogue " + current->catalogue + " has no entry \"" +
              std::string(cdn::kCdnManifestKey) + "\"");
    } else if (with_key_ && Resolves(manifest->second)) {
      CheckManifest(*catalogue, manifest->second);
    }
    return std::move(report_);
  }

 private:
  void Problem(std::string line) { report_.problems.push_back(std::move(line)); }

  // Sorts the folder's entries into twins, objects and strays. Twins wait until the loop is over,
  // because a directory is listed in no fixed order and a twin may turn up before its object is
  // known to be valid.
  void CheckObjects() {
    const fs::path objects = folder_.Objects();
    // The run goes on after this with no valid ids, so the names in current.json are reported as
    // well.
    if (!fs::is_directory(objects)) {
      Problem(objects.string() + " is not a folder");
      return;
    }
    for (const auto& entry : fs::directory_iterator(objects)) {
      const std::string name = entry.path().filename().string();
      std::error_code ec;
      if (!entry.is_regular_file(ec)) {
        Problem("objects/" + name + " is not a regular file");
        continue;
      }
      // Must precede the object name test, which would report a twin as wrongly named.
      if (IsTwinName(name)) {
        twins_.push_back(name);
        continue;
      }
      if (!cdn::IsStoredObjectName(name)) {
        Problem("objects/" + name + " is not named by an object id" +
                (name.find(".tmp.") != std::string::npos
                     ? " (left by an interrupted write; safe to delete)"
                     : ""));
        continue;
      }
      // Counts damaged objects too; only those whose hash matches their name enter valid_.
      ++report_.objects;
      const std::string actual = cdn::ObjectIdOf(engine::ReadExistingFile(entry.path()));
      if (actual != name)
        Problem("objects/" + name + " holds bytes whose SHA-1 is " + actual);
      else
        valid_.insert(name);
    }
    for (const auto& twin : twins_) CheckTwin(twin);
  }

  // The suffix test has to come first: for a name shorter than the suffix, the subtraction would
  // wrap around.
  static bool IsTwinName(const std::string& name) {
    return name.ends_with(kCompressedTwinSuffix) &&
           cdn::IsStoredObjectName(
               std::string_view(name).substr(0, name.size() - kCompressedTwinSuffix.size()));
  }

  // A twin is served in place of its object, so it must decode to exactly
  // the object's bytes; it is never decoded beyond the object's size.
  void CheckTwin(const std::string& name) {
    const std::string id = name.substr(0, name.size() - kCompressedTwinSuffix.size());
    ++report_.twins;
    if (!Resolves(id)) {
      Problem("objects/" + name + " is the compressed twin of " + id +
              ", which is not a valid object");
      return;
    }
    const std::string object = engine::ReadExistingFile(folder_.Object(id));
    const auto decoded =
        GzipDecompress(engine::ReadExistingFile(folder_.Object(name)), object.size());
    // The size limit alone does not prove a match, as shorter or different data also fits within
    // it; hence the comparison of the bytes that follows.
    if (!decoded)
      Problem("objects/" + name + " is not gzip data that decodes to at most the " +
              std::to_string(object.size()) + " bytes of its object");
    else if (*decoded != object)
      Problem("objects/" + name + " decodes to bytes whose SHA-1 is " + cdn::ObjectIdOf(*decoded) +
              ", not its object's");
  }

  // A missing file and a malformed one both become a problem line and an empty result, so Run
  // needs only one test.
  std::optional<PublishedVersion> ReadCurrent() {
    try {
      auto current = folder_.ReadCurrent();
      if (!current) Problem(folder_.CurrentFile().string() + " is missing: nothing is published");
      return current;
    } catch (const CdnFolderError& e) {
      Problem(e.what());
      return std::nullopt;
    }
  }

  // True when CheckObjects found a regular file of that name whose bytes hash to it.
  bool Resolves(const std::string& id) const { return valid_.count(id) != 0; }

  void CheckStatement(const PublishedVersion& current) {
    // An unsigned folder is a problem only when public keys were given, since the caller then
    // expects a signature.
    if (current.statement.empty()) {
      if (!public_keys_.empty())
        Problem("current.json names no signed statement, but public keys were given");
      return;
    }
    // Set before the checks below, so it says that a statement was named and looked at, not that
    // it passed.
    report_.statement_checked = true;
    const std::string what = "statement " + current.statement;
    if (!Resolves(current.statement)) {
      Problem("current.json names " + what + ", which is not a valid object");
      return;
    }
    cdn::ParsedStatement statement;
    try {
      statement = cdn::ParseStatement(engine::ReadExistingFile(folder_.Object(current.statement)));
    } catch (const cdn::StatementError& e) {
      Problem(what + ": " + e.what());
      return;
    }
    // There is no return here, so a wrong catalogue and a bad signature can both be reported.
    if (statement.payload.catalogue != current.catalogue)
      Problem(what + " names catalogue " + statement.payload.catalogue +
              ", not the current catalogue " + current.catalogue);
    // Without keys the statement's form and catalogue have been checked, but signature_checked is
    // not set.
    if (public_keys_.empty()) return;
    if (cdn::VerifiedByAnyOf(statement, public_keys_))
      report_.signature_checked = true;
    else
      Problem(what + " has no signature by a given public key that verifies");
  }

  // The table as the client reads it; nothing (and a problem) when the
  // client would refuse it.
  std::optional<cdn::LuaTableDictionary> ReadTable(const std::string& text,
                                                   const std::string& what) {
    cdn::LuaTableDictionary table;
    try {
      cdn::LuaTableToDictionary(text, table);
    } catch (const cdn::DuplicateKeyError& e) {
      Problem(what + ": " + e.what());
      return std::nullopt;
    }
    return table;
  }

  std::optional<std::map<std::string, std::string>> Catalogue(const std::string& id) {
    if (!Resolves(id)) {
      Problem("current.json names catalogue " + id + ", which is not a valid object");
      return std::nullopt;
    }
    const auto table = ReadTable(engine::ReadExistingFile(folder_.Object(id)), "catalogue " + id);
    if (!table) return std::nullopt;
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : table->Entries()) {
      // Copied into strings of the map's own, because table ends with this function. An entry that
      // does not resolve is kept too, so that CheckManifest does not also report it as absent from
      // the catalogue.
      entries.emplace(key, value);
      if (!Resolves(std::string(value)))
        Problem("catalogue entry \"" + std::string(key) + "\" names " + std::string(value) +
                ", which is not a valid object");
    }
    report_.catalogue_entries = entries.size();
    if (entries.empty()) Problem("catalogue " + id + " has no entries");
    return entries;
  }

  void CheckManifest(const std::map<std::string, std::string>& catalogue, const std::string& id) {
    report_.manifest_checked = true;
    // CryptBytes also ciphered the manifest in PrepareContent; applying it again restores the
    // text.
    const auto table =
        ReadTable(host::Crypt::CryptBytes(engine::ReadExistingFile(folder_.Object(id))),
                  "code manifest " + id);
    if (!table) return;
    report_.manifest_entries = table->Size();
    // Text deciphered with the wrong key may read as an empty table instead of raising an error. A
    // catalogue of size 1 lists only the manifest, so there an empty manifest is right.
    if (table->Empty() && catalogue.size() > 1)
      Problem("the code manifest " + id + " has no entries: is it ciphered with another key?");
    for (const auto& [key_view, md5] : table->Entries()) {
      const std::string key(key_view);
      // PrepareContent puts the same prefix before a module's path when it writes the catalogue.
      const auto listed = catalogue.find(std::string(cdn::kCodeKeyPrefix) + key);
      if (listed == catalogue.end()) {
        Problem("manifest key \"" + key + "\" has no catalogue entry \"" +
                std::string(cdn::kCodeKeyPrefix) + key + "\"");
      } else if (Resolves(listed->second)) {
        // The MD5 is compared for the object as stored, still ciphered. Objects that do not
        // resolve are passed over, as Catalogue has reported them.
        const std::string actual =
            host::Crypt::CryptMD5Bytes(engine::ReadExistingFile(folder_.Object(listed->second)));
        if (actual != md5)
          Problem("manifest key \"" + key + "\" says MD5 " + std::string(md5) + " but its object " +
                  listed->second + " has " + actual);
      }
    }
  }

  CdnFolder folder_;
  bool with_key_;
  std::vector<std::string> public_keys_;
  // Ids whose object was read and hashed to its name; filled by CheckObjects and only looked up
  // afterwards.
  std::set<std::string> valid_;
  std::vector<std::string> twins_;
  VerifyReport report_;
};

}  // namespace

// Each call builds its own Verifier, so no result carries over from one folder to the next.
VerifyReport VerifyCdnFolder(const fs::path& cdn, bool with_key,
                             const std::vector<std::string>& public_keys) {
  return Verifier(cdn, with_key, public_keys).Run();
}

}  // namespace tools
