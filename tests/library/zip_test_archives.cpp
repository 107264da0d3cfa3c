/*
 * Builds a zip archive from a list of names and contents through libzip, replacing a file already
 * at the path, and turns failures to open, add or close into runtime_error.
 */
#include "tests/library/zip_test_archives.h"

#include <sys/stat.h>
#include <zip.h>

#include <stdexcept>

namespace librarytest {

void WriteArchive(const std::filesystem::path& path, const std::vector<CraftedEntry>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path.string());
  for (const CraftedEntry& entry : entries) {
    // The last argument, 0, leaves the buffer with the caller: libzip reads it as late as
    // zip_close, so `entries` must stay unchanged until then.
    zip_source_t* source =
        zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
    if (index < 0) throw std::runtime_error("cannot add " + entry.name);
    if (entry.link) {
      // Unix mode bits sit in the upper 16 bits of the external attributes; S_IFLNK there makes
      // the entry a link whose content is its target.
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       (S_IFLNK | 0777u) << 16);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error(zip_strerror(archive));
}

}  // namespace librarytest
