/*
 * Puts whole files in place by a rename or a link, and clears away temporary files whose writers
 * died. A writer goes from its constructor, which opens the temporary file, through its Write
 * calls to Commit; fd_ is -1 once the write is over, whether it succeeded or failed.
 * CreateFileAtomicallyUnflushed links an unnamed file instead and falls back on the writer where
 * that cannot work. Both routes go through CleanFolderOnce, whose set of folders is shared by the
 * whole process.
 */
#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp.";

// The error number is an argument because close and unlink may overwrite errno: callers that clean
// up first save it.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int err) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(err));
}

// Appends to the full path, so the file lies in the target's folder and rename stays within one
// file system: "a/b.json" with pid 42 gives "a/b.json.tmp.42".
std::filesystem::path TemporaryFileOf(const std::filesystem::path& target, pid_t pid) {
  std::filesystem::path temp = target;
  temp += std::string(kTemporaryMark) + std::to_string(pid);
  return temp;
}

// The target name and pid of a temporary file's name "<target name>.tmp.<pid>";
// nothing for other names.
struct TemporaryName {
  // A view into the name that was parsed, valid only as long as that string lives.
  std::string_view target_name;
  pid_t pid;
};

std::optional<TemporaryName> ParseTemporaryName(std::string_view name) {
  // The last mark counts, so a target that holds the mark itself still parses: "a.tmp.1.tmp.42"
  // gives "a.tmp.1" and 42.
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view digits = name.substr(mark + kTemporaryMark.size());
  pid_t pid = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // Only the text std::to_string gives for a positive pid passes. "042", "42x", "-42" and numbers
  // too large for pid_t are refused, so files that merely look similar are not removed.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || pid <= 0 ||
      digits[0] == '0')
    return std::nullopt;
  return TemporaryName{name.substr(0, mark), pid};
}

bool IsRunning(pid_t pid) {
  // Signal 0 delivers nothing and only tests for the process. An error other than ESRCH, such as
  // EPERM for another user's process, counts as running, so its file stays.
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Removes the regular files of the folder whose temporary names `stale` accepts.
template <class Stale>
size_t RemoveTemporaryFiles(const std::filesystem::path& folder, Stale stale) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  size_t removed = 0;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto temporary = ParseTemporaryName(name);
    if (!temporary || !stale(*temporary)) continue;
    std::error_code type_ec;
    // is_regular_file follows symbolic links, so a link to a regular file has to be ruled out
    // separately.
    if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) continue;
    std::error_code remove_ec;
    if (std::filesystem::remove(it->path(), remove_ec)) ++removed;
  }
  return removed;
}

// The first write of this process into a folder cleans it.
void CleanFolderOnce(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> cleaned;
  std::error_code ec;
  // Made absolute and normal so that "data" and "./data" count as one folder.
  const std::filesystem::path key = std::filesystem::absolute(folder, ec).lexically_normal();
  {
    // The folder is marked before it is scanned and the lock covers only the set, so other threads
    // do not wait for the scan. It may overlap their writes because it skips files with this
    // process's pid.
    std::lock_guard lock(mutex);
    if (!cleaned.insert(ec ? folder : key).second) return;
  }
  RemoveStaleTemporaryFilesIn(folder);
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target, bool flush)
    : target_(target), temp_(TemporaryFileOf(target, ::getpid())), flush_(flush) {
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  CleanFolderOnce(FolderOf(target));
  // O_TRUNC empties a file left by a dead process that had the same pid, which the folder scan
  // above does not remove.
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) Fail("cannot create", temp_, errno);
}

AtomicFileWriter::~AtomicFileWriter() {
  Discard();
}

void AtomicFileWriter::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) throw std::logic_error("the write of " + target_.string() + " is over");
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so EIO is reported. Discard ends the writer: a later Write or
      // Commit throws std::logic_error.
      const int err = n < 0 ? errno : EIO;
      Discard();
      Fail("cannot write", temp_, err);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
}

void AtomicFileWriter::Commit(void (*before_rename)()) {
  if (fd_ < 0) throw std::logic_error("the write of " + target_.string() + " is over");
  const int fd = fd_;
  fd_ = -1;  // closed below, whatever happens
  if ((flush_ && ::fsync(fd) != 0) || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    Fail("cannot flush", temp_, err);
  }
  // With fd_ already -1 the destructor no longer removes the temporary file, so an exception from
  // the callback needs its own unlink.
  try {
    if (before_rename) before_rename();
  } catch (...) {
    ::unlink(temp_.c_str());
    throw;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    Fail("cannot replace", target_, err);
  }
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view content,
                         void (*before_rename)()) {
  AtomicFileWriter writer(target);
  writer.Write(content);
  writer.Commit(before_rename);
}

void WriteFileAtomicallyUnflushed(const std::filesystem::path& target, std::string_view content) {
  AtomicFileWriter writer(target, false);
  writer.Write(content);
  writer.Commit();
}

bool CreateFileAtomicallyUnflushed(const std::filesystem::path& target, std::string_view content) {
  const std::filesystem::path folder = FolderOf(target);
  // O_TMPFILE gives a file without a name, which the kernel frees at close unless it was linked;
  // the error paths below therefore only close it.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ENOENT) {
    std::filesystem::create_directories(folder);
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  }
  // What killed writers of the other kind left goes, as for them.
  CleanFolderOnce(folder);
  // Linked through /proc: linking an unnamed file by its descriptor alone
  // (AT_EMPTY_PATH) needs a privilege.
  const std::string by_descriptor = "/proc/self/fd/" + std::to_string(fd);
  // Whatever made the open fail, or if /proc is not there, the named temporary file is used; its
  // writer reports its own error if the folder cannot be written.
  if (fd < 0 || ::access(by_descriptor.c_str(), F_OK) != 0) {
    if (fd >= 0) ::close(fd);
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return false;
    WriteFileAtomicallyUnflushed(target, content);
    return true;
  }
  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      Fail("cannot write", target, err);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // The /proc entry is a symbolic link, so AT_SYMLINK_FOLLOW is needed to link the file behind it.
  // linkat does not replace an existing name but fails with EEXIST, which is how a target made in
  // the meantime is noticed and kept.
  const int linked =
      ::linkat(AT_FDCWD, by_descriptor.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
  const int err = errno;
  ::close(fd);
  if (linked == 0) return true;
  if (err == EEXIST) return false;
  Fail("cannot create", target, err);
}

void FlushFileSystemOf(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path, errno);
  if (::syncfs(fd) != 0) {
    const int err = errno;
    ::close(fd);
    Fail("cannot flush the file system of", path, err);
  }
  ::close(fd);
}

namespace {

void FlushOne(const std::filesystem::path& path, bool content_only) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path, errno);
  // fdatasync may skip metadata that reading the content does not need, such as the modification
  // time.
  if ((content_only ? ::fdatasync(fd) : ::fsync(fd)) != 0) {
    const int err = errno;
    ::close(fd);
    Fail("cannot flush", path, err);
  }
  ::close(fd);
}

}  // namespace

void FlushFiles(const std::vector<std::filesystem::path>& files) {
  // A set, so a folder is flushed once however many files it holds: a/x, a/y and b/z need three
  // file flushes and two folder flushes.
  std::set<std::filesystem::path> folders;
  for (const auto& file : files) {
    FlushOne(file, true);
    folders.insert(FolderOf(file));
  }
  for (const auto& folder : folders) FlushOne(folder, false);
}

size_t RemoveStaleTemporaryFiles(const std::filesystem::path& target) {
  const std::string target_name = target.filename().string();
  return RemoveTemporaryFiles(FolderOf(target), [&](const TemporaryName& temporary) {
    return temporary.target_name == target_name &&
           (temporary.pid == ::getpid() || !IsRunning(temporary.pid));
  });
}

size_t RemoveStaleTemporaryFilesIn(const std::filesystem::path& folder) {
  return RemoveTemporaryFiles(folder, [](const TemporaryName& temporary) {
    return temporary.pid != ::getpid() && !IsRunning(temporary.pid);
  });
}

}  // namespace engine
