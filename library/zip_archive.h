#pragma once
// Zip archives through libzip: an open archive's entries read by name, a
// folder packed into a new archive, an archive unpacked into a folder.
// Failures (a missing or corrupt archive, a damaged entry, a refused entry)
// are std::runtime_error naming the archive or the entry and the reason.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace library {

// How much an archive may unpack to: each entry, and all entries of one
// extraction together. More is refused (see ExtractToDirectory), so a small
// archive cannot fill the disk or the memory.
struct ZipLimits {
  uint64_t entry_bytes = uint64_t{256} << 20;  // 256 MiB
  uint64_t total_bytes = uint64_t{1} << 30;    // 1 GiB
};

class ZipArchive {
 public:
  enum class EntryKind { File, Folder, Link };

  // Opens an existing archive for reading; its consistency is checked first.
  explicit ZipArchive(const std::filesystem::path& path);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  static std::shared_ptr<ZipArchive> Open(const std::filesystem::path& path);

  // The entries' names in archive order; folders end with "/".
  const std::vector<std::string>& EntryNames() const { return names_; }
  int64_t Count() const { return static_cast<int64_t>(names_.size()); }
  bool Contains(const std::string& name) const;
  // The entry's bytes (a link's: its target), checked against its CRC; an
  // entry that unpacks to more than ZipLimits{}.entry_bytes is refused.
  std::string ReadEntry(const std::string& name) const;
  std::string ReadEntryAt(size_t index) const;
  // The entry's bytes in pieces of at most 16 KiB, handed to `piece` as they
  // unpack (it may throw to stop); the CRC is checked at the end.
  void ReadEntryPieces(size_t index, const std::function<void(std::string_view)>& piece) const;
  // The size the archive records for the entry; the bytes may disagree.
  uint64_t RecordedSizeAt(size_t index) const;
  EntryKind KindAt(size_t index) const;

  // Closes the archive; reading entries afterwards is an error, the names stay.
  void Dispose();

  // A new archive at `archive_path` (it must not exist) holding everything
  // below `source_folder`, named relative to it; links are stored as links,
  // never followed. The archive appears whole or not at all.
  static void CreateFromDirectory(const std::filesystem::path& source_folder,
                                  const std::filesystem::path& archive_path);
  // Unpacks the archive below `target_folder` (created when missing). Every
  // entry is checked before anything is written: entries that would land
  // outside the folder (see zip_entry_path.h), entries below a link entry,
  // and, without `overwrite`, entries whose file exists, refuse the whole
  // archive. So do entries whose recorded sizes exceed `limits`. While
  // writing, a link already in the folder is never written through, and an
  // entry whose bytes go beyond `limits` is refused when they get there.
  // Files are streamed to disk in pieces and put in place whole, atomically.
  static void ExtractToDirectory(const std::filesystem::path& archive_path,
                                 const std::filesystem::path& target_folder, bool overwrite,
                                 const ZipLimits& limits = {});

 private:
  zip* Handle() const;  // throws once disposed

  std::string path_;
  zip* archive_ = nullptr;
  std::vector<std::string> names_;
};

}  // namespace library
