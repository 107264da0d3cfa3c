/*
 * Builds a complete publication in memory from plain sources, ready for a test service to serve.
 * Ids are hashes of the served bytes, so the order is fixed: code files first, then the manifest
 * holding their MD5s, then the catalogue holding the ids of both.
 */
#include "tests/boot/publication.h"

#include "cdn/object_id.h"
#include "host/crypt.h"

namespace boot_test {

// Keys and values are pasted in unescaped, so they must hold no quotes or backslashes.
std::string LuaTableText(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text = "return {\n";
  for (const auto& [key, value] : entries) text += "    [\"" + key + "\"] = \"" + value + "\",\n";
  return text + "}\n";
}

Publication Publish(std::vector<std::pair<std::string, std::string>> files,
                    const PublicationOptions& options) {
  Publication p;
  p.files = std::move(files);
  std::vector<std::pair<std::string, std::string>> manifest, catalogue;
  for (const auto& [key, source] : p.files) {
    const std::string object = host::Crypt::CryptBytes(source);
    const std::string id = cdn::ObjectIdOf(object);
    p.objects[id] = object;
    p.file_ids[key] = id;
    // The MD5 covers the plain source, while the id above covers the ciphered bytes.
    p.md5[key] = host::Crypt::CryptMD5Bytes(source);
    manifest.emplace_back(key, p.md5[key]);
    if (key != options.unlisted_key) catalogue.emplace_back("Scripts/" + key, id);
  }
  if (options.duplicate_manifest_key && !manifest.empty()) manifest.push_back(manifest.front());
  p.manifest_text = LuaTableText(manifest);
  const std::string manifest_object = host::Crypt::CryptBytes(p.manifest_text);
  p.manifest_id = cdn::ObjectIdOf(manifest_object);
  p.objects[p.manifest_id] = manifest_object;

  catalogue.insert(catalogue.begin(), {"Scripts/CdnResourceMd5.lua", p.manifest_id});
  // The front entry is the manifest's own path, so that is the one listed twice.
  if (options.duplicate_catalogue_key) catalogue.push_back(catalogue.front());
  // Overrides match full paths such as "Scripts/game/main" and run after the duplication, so both
  // copies change. The objects keep their real ids.
  for (auto& [path, id] : catalogue)
    if (auto listed = options.listed_ids.find(path); listed != options.listed_ids.end())
      id = listed->second;
  p.catalogue_text =
      "-- revision " + std::to_string(options.revision) + "\n" + LuaTableText(catalogue);
  p.catalogue_id = cdn::ObjectIdOf(p.catalogue_text);
  p.objects[p.catalogue_id] = p.catalogue_text;
  return p;
}

}  // namespace boot_test
