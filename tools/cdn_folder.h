#pragma once
// The layout of a CDN folder, shared by the publisher, the verifier and the
// development server:
//
//   objects/<object id>   immutable objects: code files and the code manifest
//                         (ciphered), catalogues (plain)
//   objects/<id>.gz       the object's compressed twin (gzip), where it is
//                         smaller: what a static server sends a client that
//                         accepts gzip (nginx's gzip_static finds it there)
//   current.json          the published version: which catalogue is current,
//                         its version id, the lowest accepted client version,
//                         the object id of its signed statement when signed
//                         (cdn/publication_statement.h)
//
// Only objects/ is served as files; current.json feeds the CDN-information
// API. A publish adds objects and replaces current.json last, atomically.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tools {

// A current.json that cannot be read or is malformed; the message names the
// file and what is wrong.
class CdnFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PublishedVersion {
  std::string catalogue;         // object id of the current catalogue
  std::string id;                // the CDN version id the API hands out
  std::string minClientVersion;  // empty: every client version is accepted
  std::string statement = {};    // object id of the signed statement; empty: unsigned

  bool operator==(const PublishedVersion&) const = default;
};

// The name of an object's compressed twin is the object's with this added.
inline constexpr std::string_view kCompressedTwinSuffix = ".gz";

class CdnFolder {
 public:
  explicit CdnFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Objects() const { return root_ / "objects"; }
  std::filesystem::path Object(std::string_view id) const { return Objects() / std::string(id); }
  std::filesystem::path CompressedTwin(std::string_view id) const {
    return Objects() / (std::string(id) + std::string(kCompressedTwinSuffix));
  }
  std::filesystem::path CurrentFile() const { return root_ / "current.json"; }

  // Nothing when no version was published yet. Throws CdnFolderError for a
  // file that cannot be read or does not hold a valid version.
  std::optional<PublishedVersion> ReadCurrent() const;
  // Replaces current.json atomically.
  void WriteCurrent(const PublishedVersion& version) const;

 private:
  std::filesystem::path root_;
};

// current.json's text, and its reading (CdnFolderError naming what is wrong;
// a key given twice is wrong too).
std::string CurrentJsonText(const PublishedVersion& version);
PublishedVersion ParseCurrentJson(std::string_view text);

// A version id or client version as the tools accept them: 1 to 128
// printable ASCII characters other than space and the double quote.
bool IsVersionText(std::string_view text);

}  // namespace tools
