/*
 * Reads a zip archive through one libzip handle: the constructor opens it read-only and copies the
 * entry names in archive order, so a position in that list is also libzip's index of the entry.
 * Reading by name looks up the index, collects the bytes under a size cap, and ends in the same
 * loop that hands out pieces. Lookups and reads fetch the handle through a check that throws once
 * the archive is disposed, while the copied names stay usable.
 */
#include "library/zip_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace library {
namespace {

std::string ErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The message belongs to the error object, so it is copied before zip_error_fini frees it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

ZipArchive::ZipArchive(const std::filesystem::path& path) : path_(path.string()) {
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive_ == nullptr) {
    throw std::runtime_error("cannot open the archive " + path_ + ": " + ErrorText(code));
  }
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (name == nullptr) {
      // A constructor that throws never reaches the destructor, so the handle is discarded here,
      // after its error text is copied.
      const std::string why = zip_strerror(archive_);
      zip_discard(archive_);
      throw std::runtime_error("cannot read the entry names of " + path_ + ": " + why);
    }
    names_.emplace_back(name);
  }
}

ZipArchive::~ZipArchive() {
  Dispose();
}

std::shared_ptr<ZipArchive> ZipArchive::Open(const std::filesystem::path& path) {
  return std::make_shared<ZipArchive>(path);
}

void ZipArchive::Dispose() {
  if (archive_ != nullptr) zip_discard(archive_);
  // Null marks the archive as closed, which makes a second call, the destructor's included, do
  // nothing.
  archive_ = nullptr;
}

zip* ZipArchive::Handle() const {
  if (archive_ == nullptr) throw std::logic_error("the archive " + path_ + " is closed");
  return archive_;
}

bool ZipArchive::Contains(const std::string& name) const {
  return zip_name_locate(Handle(), name.c_str(), ZIP_FL_ENC_GUESS) >= 0;
}

std::string ZipArchive::ReadEntry(const std::string& name) const {
  const zip_int64_t index = zip_name_locate(Handle(), name.c_str(), ZIP_FL_ENC_GUESS);
  if (index < 0) throw std::runtime_error("no entry \"" + name + "\" in the archive " + path_);
  return ReadEntryAt(static_cast<size_t>(index));
}

std::string ZipArchive::ReadEntryAt(size_t index) const {
  const uint64_t limit = ZipLimits{}.entry_bytes;
  std::string bytes;
  ReadEntryPieces(index, [&](std::string_view piece) {
    // Subtracting cannot wrap, as a piece that would pass the limit throws before it is appended.
    // With 10 bytes left, a piece of 10 is taken and one of 11 refused.
    if (piece.size() > limit - bytes.size()) {
      throw std::runtime_error("cannot read the entry \"" + names_.at(index) + "\" of " + path_ +
                               ": it unpacks to more than " + std::to_string(limit) + " bytes");
    }
    bytes.append(piece);
  });
  return bytes;
}

void ZipArchive::ReadEntryPieces(size_t index,
                                 const std::function<void(std::string_view)>& piece) const {
  const std::string& name = names_.at(index);
  const auto fail = [&](const std::string& why) {
    return std::runtime_error("cannot read the entry \"" + name + "\" of " + path_ + ": " + why);
  };
  // Closed however the reading ends, a piece that throws included.
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(Handle(), index, 0),
                                                               &zip_fclose);
  if (!file) throw fail(zip_strerror(archive_));
  // Read to the end rather than trust the recorded size; the CRC is checked there.
  char buffer[1 << 14];
  zip_int64_t got;
  while ((got = zip_fread(file.get(), buffer, sizeof buffer)) > 0)
    piece(std::string_view(buffer, static_cast<size_t>(got)));
  // A damaged entry may show only here, after its pieces were handed out, so callers must not rely
  // on them until this returns.
  if (got < 0) throw fail(zip_file_strerror(file.get()));
}

uint64_t ZipArchive::RecordedSizeAt(size_t index) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // An unknown size also gives 0, so 0 does not prove the entry empty.
  if (zip_stat_index(Handle(), index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return 0;
  return stat.size;
}

ZipArchive::EntryKind ZipArchive::KindAt(size_t index) const {
  const std::string& name = names_.at(index);
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // Unix archives keep the file mode in the upper 16 bits: 0xA1FF0000 shifts down to octal 120777,
  // a link. This is tested before the name, so a link whose name ends in "/" is still a link.
  if (zip_file_get_external_attributes(Handle(), index, 0, &system, &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16)) {
    return EntryKind::Link;
  }
  return !name.empty() && name.back() == '/' ? EntryKind::Folder : EntryKind::File;
}

}  // namespace library
