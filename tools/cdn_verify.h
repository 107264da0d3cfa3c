#pragma once
// Consistency of a CDN folder: every object's name is the SHA-1 of its bytes,
// current.json names a catalogue that is there, every catalogue entry
// resolves to an object, and (with the build's key, which the ciphered
// manifest needs) every manifest key has a catalogue entry whose object has
// the manifest's MD5.

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct VerifyReport {
  std::vector<std::string> problems;  // one line each; empty: consistent
  size_t objects = 0;
  size_t catalogue_entries = 0;
  size_t manifest_entries = 0;
  bool manifest_checked = false;  // false without a key
};

// with_key: the build's key is installed (host::Crypt::SetKey), so the code
// manifest can be deciphered and checked too.
VerifyReport VerifyCdnFolder(const std::filesystem::path& cdn, bool with_key);

}  // namespace tools
