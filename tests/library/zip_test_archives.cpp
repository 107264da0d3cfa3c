/*
 * Builds small zip archives for the tests, including ones an ordinary packer would not make.
 * libzip writes the entries first, with links marked through their Unix mode. The finished file is
 * then read back, the sizes in its headers are overwritten where an entry asks for it, and the
 * bytes are saved again. That order matters, because libzip records the true sizes when it closes
 * the archive.
 */
#include "tests/library/zip_test_archives.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace librarytest {
namespace {

// Zip numbers are little-endian. Going through uint8_t keeps a byte of 0x80 or more from turning
// negative and spoiling the result.
uint32_t Read16(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

// Lowest byte first: 10 is stored as 0a 00 00 00.
void Write32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Sets the uncompressed size in the entry's local and central headers.
void RecordSize(std::string& bytes, const std::string& name, uint32_t size) {
  struct Header {
    std::string_view signature;
    size_t size_at, name_length_at, name_at;
  };
  const Header headers[] = {{{"PK\3\4", 4}, 22, 26, 30}, {{"PK\1\2", 4}, 24, 28, 46}};
  for (const Header& header : headers) {
    // The signature can also turn up inside entry data, so a hit counts only if the name behind it
    // matches.
    for (size_t at = bytes.find(header.signature); at != std::string::npos;
         at = bytes.find(header.signature, at + 1)) {
      if (at + header.name_at > bytes.size()) break;
      const size_t length = Read16(bytes, at + header.name_length_at);
      if (bytes.compare(at + header.name_at, length, name) == 0 && length == name.size())
        Write32(bytes, at + header.size_at, size);
    }
  }
}

}  // namespace

void WriteArchive(const std::filesystem::path& path, const std::vector<CraftedEntry>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path.string());
  for (const CraftedEntry& entry : entries) {
    // The final 0 leaves the buffer with the caller, and libzip reads it only in zip_close, so the
    // entries must stay alive and unchanged until then.
    zip_source_t* source =
        zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
    if (index < 0) throw std::runtime_error("cannot add " + entry.name);
    if (entry.link) {
      // The Unix mode sits in the upper 16 bits of the attributes, hence the shift.
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       (S_IFLNK | 0777u) << 16);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error(zip_strerror(archive));

  std::stringstream read;
  read << std::ifstream(path, std::ios::binary).rdbuf();
  std::string bytes = read.str();
  for (const CraftedEntry& entry : entries)
    if (entry.recorded_size) RecordSize(bytes, entry.name, *entry.recorded_size);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace librarytest
