/*
 * Loads a file's raw bytes into a string. The path's status is looked at before anything is
 * opened, which separates an absent file from one that cannot be read; CannotRead builds the
 * exception for the latter, and ReadExistingFile also throws it for the empty result.
 */
#include "engine/io/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {
namespace {

std::runtime_error CannotRead(const std::filesystem::path& file, const std::string& why) {
  return std::runtime_error("cannot read " + file.string() + ": " + why);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // Tested before ec, which may be set for a missing path as well; the other order would turn
  // absence into an exception.
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ec) throw CannotRead(file, ec.message());
  if (std::filesystem::is_directory(status)) throw CannotRead(file, "it is a folder");

  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) throw CannotRead(file, std::strerror(errno));
  // Sized from the file; what a growing file adds meanwhile is appended.
  const auto expected = std::filesystem::file_size(file, ec);
  std::string bytes(ec ? 0 : static_cast<size_t>(expected), '\0');
  size_t total = std::fread(bytes.data(), 1, bytes.size(), in.get());
  // A short read already means end of file or an error. With an unknown size the string is empty,
  // 0 equals 0, and this loop reads the whole file.
  if (total == bytes.size()) {
    char buffer[1 << 14];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) bytes.append(buffer, got);
    total = bytes.size();
  }
  if (std::ferror(in.get())) throw CannotRead(file, "read error");
  // Cuts the zero padding when the file shrank: sized for 100 bytes with 60 read, it keeps 60.
  bytes.resize(total);
  return bytes;
}

std::string ReadExistingFile(const std::filesystem::path& file) {
  auto bytes = ReadWholeFile(file);
  if (!bytes) throw CannotRead(file, "no such file");
  return std::move(*bytes);
}

}  // namespace engine
