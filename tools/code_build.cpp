#include "tools/code_build.h"

#include "cdn/code_catalogue.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"
#include "host/crypt.h"
#include "tools/code_manifest.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

// Whether the file had to be written.
bool WriteIfChanged(const fs::path& file, const std::string& bytes) {
  const auto present = engine::ReadWholeFile(file);
  if (present && *present == bytes) return false;
  engine::WriteFileAtomically(file, bytes);
  return true;
}

}  // namespace

BuildResult WriteBuildResources(const std::vector<LuaSource>& sources,
                                const fs::path& resources_folder, const Progress& progress) {
  const auto modules = CipherModules(sources, progress);
  BuildResult result;
  result.modules = modules.size();
  for (size_t i = 0; i < modules.size(); ++i) {
    if (WriteIfChanged(resources_folder / sources[i].ResourceName(), modules[i].ciphered))
      ++result.files_written;
    if (progress) progress("writing", i + 1, modules.size());
  }
  if (WriteIfChanged(resources_folder / cdn::kBuildManifestResource,
                     host::Crypt::CryptBytes(CodeManifestText(modules))))
    ++result.files_written;
  return result;
}

void CipherFile(const fs::path& input, const fs::path& output) {
  // The input is read completely before the output is replaced, so both may be the same path.
  engine::WriteFileAtomically(output, host::Crypt::CryptBytes(engine::ReadExistingFile(input)));
}

}  // namespace tools
