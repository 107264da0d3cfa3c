/*
 * Maps module names and manifest keys to file paths under the persistent folder, and reads such
 * files back. CodeStoreFile hashes its key as given, so the caller passes a module path already;
 * the other two stores run ModulePath first. Reading deciphers on top of the plain read, so the
 * cipher key must be set by then.
 */
#include "host/code_store.h"

#include <stdexcept>

#include "engine/io/whole_file.h"
#include "host/crypt.h"

namespace host {

std::string ModulePath(std::string_view module_name) {
  std::string path(module_name);
  for (char& c : path)
    if (c == '.') c = '/';
  return path;
}

// Stored paths are built by joining text, never with path::operator/, so a
// module name starting with "/" cannot turn into an absolute path.
std::filesystem::path CodeStoreFile(const std::filesystem::path& persistent, std::string_view key) {
  return persistent.string() + "/s/" + Crypt::CryptSHA256String(key);
}

std::filesystem::path AssetCodeStoreFile(const std::filesystem::path& persistent,
                                         std::string_view module_name) {
  if (module_name.find('\0') != std::string_view::npos)
    throw std::invalid_argument("module name holds a NUL byte");
  const std::string path = ModulePath(module_name) + ".lua";
  // "ui.shop.Main" splits into folders "ui/shop/" and file "Main.lua"; only the file part is
  // hashed, and without a dot the folders stay empty.
  const size_t slash = path.rfind('/');
  const std::string folders = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return persistent.string() + "/a/" + folders + Crypt::CryptSHA256String(file);
}

std::filesystem::path FlatStoreFile(const std::filesystem::path& persistent,
                                    std::string_view module_name) {
  return persistent.string() + "/" + Crypt::CryptSHA256String(ModulePath(module_name) + ".lua");
}

std::optional<std::string> ReadStoredFile(const std::filesystem::path& file) {
  return engine::ReadWholeFile(file);
}

std::optional<std::string> ReadCipheredFile(const std::filesystem::path& file) {
  auto bytes = ReadStoredFile(file);
  // Source and target are the same buffer, which CryptInto detects and handles block by block.
  if (bytes) Crypt::CryptInto(*bytes, bytes->data());
  return bytes;
}

}  // namespace host
