/*
 * Ciphers single files or whole trees of Lua files with a key held by the loaded build
 * configuration, not passed as an argument. UseKeyOfBuild therefore has to run before the other
 * two functions.
 */
#include "app/cipher_tool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/atomic_file.h"
#include "engine/whole_file.h"
#include "host/build_config.h"
#include "host/crypt.h"

namespace app {
namespace fs = std::filesystem;

void UseKeyOfBuild(const fs::path& build_folder) {
  host::BuildConfig::LoadFromBuildFolder(build_folder);
}

void CipherFile(const fs::path& input, const fs::path& output) {
  // The input is read completely before the output is written, so both may be the same path.
  const std::string bytes = engine::ReadExistingFile(input);
  engine::WriteFileAtomically(output, host::Crypt::CryptBytes(bytes));
}

std::vector<std::string> CipherTree(const fs::path& source_folder,
                                    const fs::path& resources_folder) {
  if (!fs::is_directory(source_folder))
    throw std::runtime_error("source folder " + source_folder.string() + " does not exist");
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(source_folder)) {
    // The match is case-sensitive, so "A.LUA" is skipped.
    if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
    const fs::path relative = fs::relative(entry.path(), source_folder);
    CipherFile(entry.path(), resources_folder / relative);
    written.push_back(relative.generic_string());
  }
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(written.begin(), written.end());
  return written;
}

}  // namespace app
