#pragma once
// What a content pipeline publishes for one version of the Lua code: code
// files ciphered with the build's key and named by the SHA-1 of their bytes,
// a ciphered code manifest (key -> MD5 of the plain source) and a plain
// catalogue (CDN path -> object id).

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace boot_test {

struct PublicationOptions {
  bool duplicate_catalogue_key = false;  // the catalogue names one path twice
  bool duplicate_manifest_key = false;   // the manifest names one key twice
  std::string unlisted_key;              // a manifest key the catalogue leaves out
  // Catalogue path -> the id the catalogue lists for it instead of the object's.
  std::map<std::string, std::string> listed_ids;
  int revision = 0;  // distinct catalogues for the same files
};

struct Publication {
  std::vector<std::pair<std::string, std::string>> files;  // key -> plain Lua source
  std::map<std::string, std::string> objects;              // object id -> bytes served
  std::map<std::string, std::string> file_ids;             // key -> object id
  std::map<std::string, std::string> md5;                  // key -> MD5 text
  std::string manifest_text;                               // plain
  std::string manifest_id;
  std::string catalogue_text;
  std::string catalogue_id;
  std::string statement_id;  // a signed publication's statement (in objects); "" when unsigned
};

// Needs the cipher key (Crypt::SetKey, usually through the build config).
Publication Publish(std::vector<std::pair<std::string, std::string>> files,
                    const PublicationOptions& options = {});

// A Lua-table text: ["key"] = "value", one entry per line.
std::string LuaTableText(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace boot_test
