#pragma once
// Zip archives through libzip: an open archive's entries read by name, a
// folder packed into a new archive, an archive unpacked into a folder.
// Failures (a missing or corrupt archive, a damaged entry, a refused entry)
// are std::runtime_error naming the archive or the entry and the reason.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace library {

class ZipArchive {
 public:
  enum class EntryKind { File, Folder, Link };

  // Opens an existing archive for reading; its consistency is checked first.
  explicit ZipArchive(const std::string& path);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  static std::shared_ptr<ZipArchive> Open(const std::string& path);

  // The entries' names in archive order; folders end with "/".
  const std::vector<std::string>& EntryNames() const { return names_; }
  int64_t Count() const { return static_cast<int64_t>(names_.size()); }
  bool Contains(const std::string& name) const;
  // The entry's bytes (a link's: its target), checked against its CRC.
  std::string ReadEntry(const std::string& name) const;
  std::string ReadEntryAt(size_t index) const;
  EntryKind KindAt(size_t index) const;

  // Closes the archive; reading entries afterwards is an error, the names stay.
  void Dispose();

  // A new archive at `archive_path` (it must not exist) holding everything
  // below `source_folder`, named relative to it; links are stored as links,
  // never followed. The archive appears whole or not at all.
  static void CreateFromDirectory(const std::string& source_folder,
                                  const std::string& archive_path);
  // Unpacks the archive below `target_folder` (created when missing). Every
  // entry is checked before anything is written: entries that would land
  // outside the folder (see zip_entry_path.h), entries below a link entry,
  // and, without `overwrite`, entries whose file exists, refuse the whole
  // archive. While writing, a link already in the folder is never written
  // through. Files are written whole and atomically.
  static void ExtractToDirectory(const std::string& archive_path, const std::string& target_folder,
                                 bool overwrite);

 private:
  zip* Handle() const;  // throws once disposed

  std::string path_;
  zip* archive_ = nullptr;
  std::vector<std::string> names_;
};

}  // namespace library
