#pragma once
// Where the code updater keeps its files in the persistent data folder, and
// the preference keys it owns. Every stored name is a digest name
// (Crypt::CryptSHA256String); the code store "s" is the only folder that is
// ever deleted (when the client version changes).
//
//   s/<digest of manifest key>        a code file, ciphered as the CDN served it
//   s/<digest of "CdnResourceMd5">    the CDN code manifest, ciphered as served
//   s/<digest of "CodeUpdatePolicy">  the policy module (a code file like any other)
//   <digest of "catalogue.lua">       the catalogue, ciphered by the client

#include <filesystem>
#include <string>
#include <string_view>

#include "cdn/code_catalogue.h"

namespace boot {

// Preference keys.
inline constexpr std::string_view kClientVersionKey = "CSharpCodeVersion";
inline constexpr std::string_view kCdnVersionKey = "CdnVersion";
inline constexpr std::string_view kCatalogueIdKey = "catalogue.lua";
inline constexpr std::string_view kUserIdKey = "CurrentUserId";
// Signed publications only: the highest statement version accepted and the
// highest published time seen (unix seconds), set once the update stored the
// catalogue of that statement.
inline constexpr std::string_view kPublicationVersionKey = "PublicationVersion";
inline constexpr std::string_view kPublicationTimeKey = "PublicationTime";
// The CDN manifest's object id is kept under its catalogue key,
// cdn::kCdnManifestKey (cdn/code_catalogue.h names the catalogue's keys).

// Relative locations, joined to the persistent data folder with "/".
std::string PolicyFileRelativePath();   // "s/" + digest name of "CodeUpdatePolicy"
std::string CdnManifestRelativePath();  // "s/" + digest name of "CdnResourceMd5"
std::string CodeFileRelativePath(std::string_view manifest_key);

std::filesystem::path InPersistentFolder(const std::filesystem::path& persistent,
                                         std::string_view relative);
std::filesystem::path CodeStoreFolder(const std::filesystem::path& persistent);
std::filesystem::path CatalogueCacheFile(const std::filesystem::path& persistent);

// Creates the file's folder when missing and replaces the file whole
// (temporary name, flush, rename). Throws std::runtime_error (with the
// file's name) when it cannot; the old file is then untouched.
void StoreWholeFile(const std::filesystem::path& file, std::string_view bytes);
// The same without the flush: the file is whole for every reader at once
// and survives a killed process, but a power loss may leave it short until
// the file system has been flushed (RecordBatch).
void StoreWholeFileUnflushed(const std::filesystem::path& file, std::string_view bytes);

}  // namespace boot
