/*
 * Replaces a file by writing the content to a temporary file, flushing it and renaming it over the
 * target. Until the rename, the target keeps its old content, and a failed step throws.
 */
#include "engine/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int err) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(err));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::string_view content,
                         void (*before_rename)()) {
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  // Kept in the target's folder because rename cannot cross file systems; the process id keeps two
  // processes from sharing one temporary file.
  std::filesystem::path temp = target;
  temp += ".tmp." + std::to_string(::getpid());

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", temp, errno);
  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved first, as close and unlink may overwrite errno.
      int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      Fail("cannot write", temp, err);
    }
    // A write may take only part of the data, so the loop continues from where it stopped.
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    Fail("cannot flush", temp, err);
  }
  try {
    // The new content is complete here but not yet visible at the target; an exception from the
    // hook cancels the replacement.
    if (before_rename) before_rename();
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    Fail("cannot replace", target, err);
  }
}

}  // namespace engine
