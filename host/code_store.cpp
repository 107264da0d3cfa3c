#include "host/code_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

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
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  const auto fail = [&](const std::string& why) -> std::runtime_error {
    return std::runtime_error("cannot read stored code file " + file.string() + ": " + why);
  };
  if (ec) throw fail(ec.message());
  if (std::filesystem::is_directory(status)) throw fail("it is a folder");

  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) throw fail(std::strerror(errno));
  // Sized from the file; a file that grows meanwhile is read to its end.
  const auto expected = std::filesystem::file_size(file, ec);
  std::string bytes(ec ? 0 : static_cast<size_t>(expected), '\0');
  size_t total = std::fread(bytes.data(), 1, bytes.size(), in.get());
  if (total == bytes.size()) {
    char buffer[1 << 14];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) bytes.append(buffer, got);
    total = bytes.size();
  }
  if (std::ferror(in.get())) throw fail("read error");
  bytes.resize(total);
  return bytes;
}

std::optional<std::string> ReadCipheredFile(const std::filesystem::path& file) {
  auto bytes = ReadStoredFile(file);
  if (bytes) Crypt::CryptInto(*bytes, bytes->data());
  return bytes;
}

}  // namespace host
