#include "tools/cdn_publish.h"

#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/atomic_file.h"
#include "host/crypt.h"
#include "tools/code_manifest.h"
#include "tools/lua_table_text.h"
#include "tools/object_id.h"

namespace tools {
namespace fs = std::filesystem;

PublishedContent PrepareContent(const std::vector<LuaSource>& sources, const Progress& progress) {
  const auto modules = CipherModules(sources, progress);
  PublishedContent content;
  std::set<std::string> ids;
  auto add = [&](std::string bytes) {
    std::string id = boot::ObjectIdOf(bytes);
    if (ids.insert(id).second) content.objects.emplace_back(id, std::move(bytes));
    return id;
  };
  LuaTableEntries catalogue;
  catalogue.reserve(modules.size() + 1);
  for (const auto& m : modules)
    catalogue.emplace_back(std::string(kCodeCatalogueKeyPrefix) + m.module_path, add(m.ciphered));
  content.manifest_id = add(host::Crypt::CryptBytes(CodeManifestText(modules)));
  catalogue.emplace_back(std::string(kManifestCatalogueKey), content.manifest_id);
  content.catalogue_text = WriteLuaTableText(catalogue);
  content.catalogue_id = add(content.catalogue_text);
  return content;
}

PublishResult Publish(const std::vector<LuaSource>& sources, const PublishOptions& options,
                      const Progress& progress) {
  if (options.cdn_version && !IsVersionText(*options.cdn_version))
    throw std::invalid_argument("the CDN version \"" + *options.cdn_version +
                                "\" is not 1 to 128 printable characters without spaces");
  if (options.min_client_version && !options.min_client_version->empty() &&
      !IsVersionText(*options.min_client_version))
    throw std::invalid_argument("the client version \"" + *options.min_client_version +
                                "\" is not 1 to 128 printable characters without spaces");
  const CdnFolder folder(options.cdn);
  const std::optional<PublishedVersion> current = folder.ReadCurrent();

  const PublishedContent content = PrepareContent(sources, progress);
  PublishResult result;
  result.modules = sources.size();
  fs::create_directories(folder.Objects());
  for (size_t i = 0; i < content.objects.size(); ++i) {
    const auto& [id, bytes] = content.objects[i];
    const fs::path file = folder.Object(id);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (!ec) {
      // Content-addressed: an object that is there is the same object.
      if (size != bytes.size())
        throw std::runtime_error(file.string() + " is there with " + std::to_string(size) +
                                 " bytes instead of " + std::to_string(bytes.size()) +
                                 " (run m3pack verify)");
      ++result.objects_present;
    } else {
      engine::WriteFileAtomically(file, bytes);
      ++result.objects_written;
      result.bytes_written += bytes.size();
    }
    if (progress) progress("storing", i + 1, content.objects.size());
  }

  result.version.catalogue = content.catalogue_id;
  result.version.id = options.cdn_version.value_or(content.catalogue_id.substr(0, 12));
  result.version.minClientVersion =
      options.min_client_version.value_or(current ? current->minClientVersion : "");
  if (!current || *current != result.version) {
    if (options.before_switch) options.before_switch();
    folder.WriteCurrent(result.version);
    result.current_changed = true;
  }
  return result;
}

}  // namespace tools
