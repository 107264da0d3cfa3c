#pragma once
// Where Lua code is stored in the persistent data folder, and how a stored or
// shipped file becomes module bytes. Every stored name is a digest name
// (Crypt::CryptSHA256String); every file is ciphered with Crypt::CryptBytes.
//
//   s/<digest of module path>                    code store (downloaded code)
//   a/<folders of module path>/<digest of file>  asset-code store
//   <digest of module path + ".lua">             flat store

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The module name with every "." replaced by "/": a.b.c -> a/b/c.
std::string ModulePath(std::string_view module_name);

// persistent + "/s/" + digest name of key (a manifest key is a module path).
std::filesystem::path CodeStoreFile(const std::filesystem::path& persistent, std::string_view key);

// persistent + "/a/" + folders of the module path (letter case kept) + digest
// name of the last component + ".lua". Throws std::invalid_argument for a name
// holding a NUL byte, which no file name can.
std::filesystem::path AssetCodeStoreFile(const std::filesystem::path& persistent,
                                         std::string_view module_name);

// persistent + "/" + digest name of module path + ".lua".
std::filesystem::path FlatStoreFile(const std::filesystem::path& persistent,
                                    std::string_view module_name);

// The whole file as stored; nothing when no file is there. A file that is
// there but cannot be read (a folder, no permission, an I/O error) throws
// std::runtime_error.
std::optional<std::string> ReadStoredFile(const std::filesystem::path& file);

// The whole file, deciphered; nothing when no file is there. A file that is
// there but cannot be read (a folder, no permission, an I/O error) throws
// std::runtime_error. An empty file gives an empty module.
std::optional<std::string> ReadCipheredFile(const std::filesystem::path& file);

}  // namespace host
