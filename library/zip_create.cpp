// ZipArchive::CreateFromDirectory: a folder's tree packed into a new archive.

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"
#include "library/zip_archive.h"

namespace library {
namespace {

namespace fs = std::filesystem;

// libzip writes no file for an archive without entries; this is the one it
// would be: an end-of-central-directory record that counts nothing.
constexpr std::string_view kEmptyArchive{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

// An archive written into a memory source. Discarded unless it was closed;
// the source is kept (zip_source_keep) for its bytes to be read after closing.
struct OpenArchive {
  zip_t* handle = nullptr;
  zip_source_t* memory = nullptr;
  OpenArchive(zip_t* h, zip_source_t* m) : handle(h), memory(m) {
    if (memory != nullptr && handle != nullptr) zip_source_keep(memory);
  }
  ~OpenArchive() {
    if (handle != nullptr) zip_discard(handle);
    if (memory != nullptr) zip_source_free(memory);
  }
  OpenArchive(const OpenArchive&) = delete;
  OpenArchive& operator=(const OpenArchive&) = delete;
};

[[noreturn]] void Fail(const fs::path& archive_path, const std::string& why) {
  throw std::runtime_error("cannot create the archive " + archive_path.string() + ": " + why);
}

// What the closed archive wrote into its memory source; the empty archive
// when it wrote nothing (libzip writes no archive without entries).
std::string BytesOf(zip_source_t* memory, const fs::path& archive_path) {
  if (zip_source_open(memory) != 0) return std::string(kEmptyArchive);
  std::string bytes;
  char buffer[1 << 14];
  zip_int64_t got;
  while ((got = zip_source_read(memory, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<size_t>(got));
  const bool failed = got < 0;
  const std::string why = failed ? zip_error_strerror(zip_source_error(memory)) : "";
  zip_source_close(memory);
  if (failed) Fail(archive_path, why);
  return bytes.empty() ? std::string(kEmptyArchive) : bytes;
}

// One thing found below the source folder; `type` is that of the item itself, so a link is
// recorded as a link whatever it points to.
struct SourceEntry {
  std::string name;  // relative, '/'-separated
  fs::path path;
  fs::file_type type;
};

std::vector<SourceEntry> ListTree(const fs::path& source, const fs::path& archive_path) {
  std::vector<SourceEntry> entries;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    const auto type = it->symlink_status(ec).type();
    if (ec) break;
    entries.push_back({it->path().lexically_relative(source).generic_string(), it->path(), type});
  }
  if (ec) Fail(archive_path, "cannot list " + source.string() + ": " + ec.message());
  std::sort(entries.begin(), entries.end(),
            [](const SourceEntry& a, const SourceEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace

void ZipArchive::CreateFromDirectory(const fs::path& source_folder, const fs::path& archive_path) {
  std::error_code ec;
  if (!fs::is_directory(source_folder, ec))
    Fail(archive_path, source_folder.string() + " is no folder");
  if (fs::exists(fs::symlink_status(archive_path, ec))) Fail(archive_path, "it exists");
  const std::vector<SourceEntry> entries = ListTree(source_folder, archive_path);

  // The archive is made in memory and written through the atomic writer, so
  // a killed process leaves a temporary file of the one naming it cleans.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  OpenArchive archive{memory ? zip_open_from_source(memory, ZIP_TRUNCATE, &error) : nullptr,
                      memory};
  if (archive.handle == nullptr) {
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    Fail(archive_path, why);
  }
  zip_error_fini(&error);
  // libzip reads the sources when it writes the archive, at zip_close.
  std::deque<std::string> contents;
  const auto add_bytes = [&](const SourceEntry& entry, std::string bytes) -> zip_int64_t {
    contents.push_back(std::move(bytes));
    zip_source_t* source =
        zip_source_buffer(archive.handle, contents.back().data(), contents.back().size(), 0);
    if (source == nullptr) Fail(archive_path, zip_strerror(archive.handle));
    const zip_int64_t index =
        zip_file_add(archive.handle, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      Fail(archive_path, entry.name + ": " + zip_strerror(archive.handle));
    }
    return index;
  };
  for (const SourceEntry& entry : entries) {
    if (entry.type == fs::file_type::directory) {
      if (zip_dir_add(archive.handle, entry.name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
        Fail(archive_path, entry.name + ": " + zip_strerror(archive.handle));
    } else if (entry.type == fs::file_type::symlink) {
      const zip_int64_t index = add_bytes(entry, fs::read_symlink(entry.path).string());
      const zip_uint32_t mode = S_IFLNK | 0777;
      if (zip_file_set_external_attributes(archive.handle, static_cast<zip_uint64_t>(index), 0,
                                           ZIP_OPSYS_UNIX, mode << 16) < 0)
        Fail(archive_path, entry.name + ": " + zip_strerror(archive.handle));
    } else if (entry.type == fs::file_type::regular) {
      add_bytes(entry, engine::ReadExistingFile(entry.path));
    }  // sockets, pipes and devices have no content to keep
  }
  if (zip_close(archive.handle) != 0) Fail(archive_path, zip_strerror(archive.handle));
  archive.handle = nullptr;
  engine::WriteFileAtomically(archive_path, BytesOf(archive.memory, archive_path));
}

}  // namespace library
