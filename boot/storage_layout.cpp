/*
 * Turns manifest keys into file locations below the persistent folder and writes whole files
 * there. The path functions only build names and touch no disk; the two store functions create the
 * missing folder first and differ only in whether the write is flushed.
 */
#include "boot/storage_layout.h"

#include <system_error>

#include "cdn/code_catalogue.h"
#include "engine/io/atomic_file.h"
#include "host/crypt.h"

namespace boot {

std::string PolicyFileRelativePath() {
  return CodeFileRelativePath("CodeUpdatePolicy");
}

std::string CdnManifestRelativePath() {
  return CodeFileRelativePath(cdn::kCdnManifestName);
}

// The key is hashed exactly as given, so writer and reader must spell it alike, including upper
// and lower case.
std::string CodeFileRelativePath(std::string_view manifest_key) {
  return "s/" + host::Crypt::CryptSHA256String(manifest_key);
}

// Joined as text, never with path::operator/, so nothing turns absolute.
std::filesystem::path InPersistentFolder(const std::filesystem::path& persistent,
                                         std::string_view relative) {
  // With operator/, a second part "/x" would replace the folder; joined as text, "/data" and "/x"
  // give "/data//x", still inside it.
  return persistent.string() + "/" + std::string(relative);
}

std::filesystem::path CodeStoreFolder(const std::filesystem::path& persistent) {
  return InPersistentFolder(persistent, "s");
}

std::filesystem::path CatalogueCacheFile(const std::filesystem::path& persistent) {
  return InPersistentFolder(persistent, host::Crypt::CryptSHA256String(kCatalogueIdKey));
}

namespace {

void CreateFolderOf(const std::filesystem::path& file) {
  std::error_code ec;
  // A folder that already exists sets no error here, so repeated stores into it are fine.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec)
    throw std::runtime_error("cannot create the folder " + file.parent_path().string() + ": " +
                             ec.message());
}

}  // namespace

void StoreWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  CreateFolderOf(file);
  engine::WriteFileAtomically(file, bytes);
}

void StoreWholeFileUnflushed(const std::filesystem::path& file, std::string_view bytes) {
  CreateFolderOf(file);
  engine::WriteFileAtomicallyUnflushed(file, bytes);
}

}  // namespace boot
