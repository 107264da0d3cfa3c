/*
 * Reads, writes, copies, moves and deletes single files, and opens streams on them. Content passes
 * through the engine's whole-file and stream code, while checks, deletes and renames use
 * std::filesystem directly. ReadAllLines and Copy build on ReadAllBytes, and both WriteAllBytes
 * and Copy end in the same atomic write. No state is kept between calls.
 */
#include "library/file_operations.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"

namespace library {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::string& why) {
  throw std::runtime_error(what + " " + path.string() + ": " + why);
}

}  // namespace

bool FileOperations::Exists(const std::filesystem::path& path) {
  // A path that cannot be examined answers false, since ec is ignored.
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::string FileOperations::ReadAllBytes(const std::filesystem::path& path) {
  return engine::ReadExistingFile(path);
}

std::vector<std::string> FileOperations::ReadAllLines(const std::filesystem::path& path) {
  const std::string text = ReadAllBytes(path);
  std::vector<std::string> lines;
  size_t start = 0;
  // For "a\r\n\nb" the passes start at 0, 3 and 4 and give "a", "" and "b". For "a\n" the next
  // start is 2, the size of the text, so no empty line follows. An empty file gives no lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    // The stop > start test keeps an empty line from looking at the character before it. One "\r"
    // at most is removed, so "a\r\r\n" gives "a\r".
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

void FileOperations::WriteAllBytes(const std::filesystem::path& path, const std::string& bytes) {
  engine::WriteFileAtomically(path, bytes);
}

void FileOperations::AppendAllText(const std::filesystem::path& path, const std::string& text) {
  engine::FileStream out(path, engine::FileOpenMode::Append);
  std::string copy = text;  // Write may transform its buffer in place
  out.Write(std::span(reinterpret_cast<uint8_t*>(copy.data()), copy.size()), 0, copy.size());
}

void FileOperations::Delete(const std::filesystem::path& path) {
  std::error_code ec;
  // The link itself is examined, so a link to a folder is not refused as a folder, and remove()
  // deletes the link rather than its target.
  const auto status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return;
  if (ec) Fail("cannot delete", path, ec.message());
  if (fs::is_directory(status)) Fail("cannot delete", path, "it is a folder");
  // remove() returns false without an error when the file has vanished since the check; that
  // counts as deleted.
  if (!fs::remove(path, ec) && ec) Fail("cannot delete", path, ec.message());
}

void FileOperations::Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                          bool overwrite) {
  // The source is read whole before the target is looked at, so a missing source is reported
  // first, and copying a file onto itself with overwrite still has all its bytes to write.
  const std::string bytes = ReadAllBytes(from);
  std::error_code ec;
  const auto target = fs::status(to, ec);
  if (fs::is_directory(target)) Fail("cannot copy to", to, "it is a folder");
  if (fs::exists(target) && !overwrite) Fail("cannot copy to", to, "the file exists");
  engine::WriteFileAtomically(to, bytes);
}

void FileOperations::Move(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) Fail("cannot move", from, "no such file");
  // On POSIX rename() silently replaces an existing file, so the target is tested first. A broken
  // link there counts as existing as well.
  if (fs::exists(fs::symlink_status(to, ec))) Fail("cannot move to", to, "it exists");
  fs::rename(from, to, ec);
  if (ec) Fail("cannot move " + from.string() + " to", to, ec.message());
}

double FileOperations::GetLastWriteTime(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) Fail("cannot read the time of", path, std::strerror(errno));
  // 10 s and 500,000,000 ns give 10.5. Around 1.7e9 s a double moves in steps of about 0.24
  // microseconds, so finer differences are rounded.
  return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

std::shared_ptr<engine::FileStream> FileOperations::Open(const std::filesystem::path& path,
                                                         engine::FileOpenMode mode,
                                                         engine::FileAccess access) {
  return std::make_shared<engine::FileStream>(path, mode, access);
}

std::shared_ptr<engine::FileStream> FileOperations::Open(const std::filesystem::path& path,
                                                         engine::FileOpenMode mode) {
  return std::make_shared<engine::FileStream>(path, mode);
}

}  // namespace library
