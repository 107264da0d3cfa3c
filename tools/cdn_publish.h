#pragma once
// Publishing Lua modules to a CDN folder (see cdn_folder.h): each ciphered
// module, the ciphered code manifest and the plain catalogue become objects,
// each with its compressed twin where that is smaller, then current.json
// names the new catalogue. Objects are only ever added;
// current.json is replaced last and atomically, so a reader of the folder
// sees the old version or the new one, never a half-published one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "cdn/publication_statement.h"
#include "tools/cdn_folder.h"
#include "tools/lua_sources.h"

namespace tools {

// A signed statement is valid for 1 to this many days (a hundred years).
inline constexpr int64_t kMaxStatementValidDays = 36500;

struct PublishOptions {
  std::filesystem::path cdn;
  // The version id the API hands out; default: the first 12 digits of the
  // catalogue's id, so an unchanged publish names the same version.
  std::optional<std::string> cdn_version;
  // The lowest accepted client version; default: the one already published
  // (none on a first publish). An empty text accepts every client.
  std::optional<std::string> min_client_version;
  // The private key (PKCS#8 PEM, Ed25519) that signs the publication's
  // statement: its version is one more than the statement current.json
  // names (1 when none). Without it a folder whose current.json names a
  // statement is refused. The key is only held in memory.
  std::optional<std::string> signing_key_pem = std::nullopt;
  // The statement expires this many days after it is published; none: never.
  std::optional<int64_t> valid_days = std::nullopt;
  // The publication time in unix seconds; default: now.
  std::optional<int64_t> now = std::nullopt;
  // Runs after every object is in place, just before current.json is
  // replaced (tests interrupt a publish there).
  void (*before_switch)() = nullptr;
};

struct PublishResult {
  size_t modules = 0;
  size_t objects_written = 0;
  size_t objects_present = 0;  // already in the folder, left as they were
  uint64_t bytes_written = 0;  // of the objects written
  size_t twins_written = 0;    // compressed twins, beside new or present objects
  uint64_t twin_bytes_written = 0;
  bool current_changed = false;
  std::optional<cdn::PublicationPayload> signed_payload;  // when a statement was signed
  PublishedVersion version;
};

// The modules as the CDN holds them: catalogue and manifest texts and each
// object's bytes by id. Needs the build's key installed.
struct PublishedContent {
  std::string catalogue_text;
  std::string catalogue_id;
  std::string manifest_id;
  std::vector<std::pair<std::string, std::string>> objects;  // id, bytes; no id twice
};
PublishedContent PrepareContent(const std::vector<LuaSource>& sources,
                                const Progress& progress = {});

// Throws std::invalid_argument for a bad version text or day count in the
// options, CdnFolderError for a malformed current.json or its statement, or a
// signed folder published without a key (before anything is written),
// cdn::StatementError for a key that cannot sign,
// std::runtime_error when a write fails or an object of the folder does not
// have the size its name promises.
PublishResult Publish(const std::vector<LuaSource>& sources, const PublishOptions& options,
                      const Progress& progress = {});

}  // namespace tools
