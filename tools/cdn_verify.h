#pragma once
// Consistency of a CDN folder: every object's name is the SHA-1 of its bytes,
// every compressed twin decodes to its object's bytes, current.json names a catalogue that is
// there, every catalogue entry resolves to an object, and (with the build's key, which the ciphered
// manifest needs) every manifest key has a catalogue entry whose object has
// the manifest's MD5. A signed statement current.json names is there, well
// formed and names the current catalogue, and (given public keys) signed by
// one of them.

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct VerifyReport {
  std::vector<std::string> problems;  // one line each; empty: consistent
  size_t objects = 0;
  size_t twins = 0;  // compressed twins checked
  size_t catalogue_entries = 0;
  size_t manifest_entries = 0;
  bool manifest_checked = false;   // false without a key
  bool statement_checked = false;  // current.json names a statement
  bool signature_checked = false;  // and one of the given keys signed it
};

// with_key: the build's key is installed (host::Crypt::SetKey), so the code
// manifest can be deciphered and checked too.
// public_keys: 64 hex digits each; when given, the publication must be signed
// by one of them.
VerifyReport VerifyCdnFolder(const std::filesystem::path& cdn, bool with_key,
                             const std::vector<std::string>& public_keys = {});

}  // namespace tools
