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

// Discards the archive (nothing written) unless it was closed.
struct OpenArchive {
  zip_t* handle = nullptr;
  ~OpenArchive() {
    if (handle != nullptr) zip_discard(handle);
  }
};

[[noreturn]] void Fail(const std::string& archive_path, const std::string& why) {
  throw std::runtime_error("cannot create the archive " + archive_path + ": " + why);
}

struct SourceEntry {
  std::string name;  // relative, '/'-separated
  fs::path path;
  fs::file_type type;
};

std::vector<SourceEntry> ListTree(const fs::path& source, const std::string& archive_path) {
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

void ZipArchive::CreateFromDirectory(const std::string& source_folder,
                                     const std::string& archive_path) {
  std::error_code ec;
  if (!fs::is_directory(source_folder, ec)) Fail(archive_path, source_folder + " is no folder");
  if (fs::exists(fs::symlink_status(archive_path, ec))) Fail(archive_path, "it exists");
  const std::vector<SourceEntry> entries = ListTree(source_folder, archive_path);

  int code = 0;
  OpenArchive archive{zip_open(archive_path.c_str(), ZIP_CREATE | ZIP_EXCL, &code)};
  if (archive.handle == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    Fail(archive_path, why);
  }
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
  // libzip writes a temporary file beside the archive and renames it.
  if (zip_close(archive.handle) != 0) Fail(archive_path, zip_strerror(archive.handle));
  archive.handle = nullptr;
  if (!fs::exists(fs::symlink_status(archive_path, ec)))
    engine::WriteFileAtomically(archive_path, kEmptyArchive);
}

}  // namespace library
