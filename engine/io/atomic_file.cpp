#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp.";

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int err) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(err));
}

std::filesystem::path TemporaryFileOf(const std::filesystem::path& target, pid_t pid) {
  std::filesystem::path temp = target;
  temp += std::string(kTemporaryMark) + std::to_string(pid);
  return temp;
}

// The pid of a file name "<target name>.tmp.<pid>"; nothing for other names.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view target_name) {
  if (name.size() <= target_name.size() + kTemporaryMark.size() ||
      name.substr(0, target_name.size()) != target_name ||
      name.substr(target_name.size(), kTemporaryMark.size()) != kTemporaryMark)
    return std::nullopt;
  const std::string_view digits = name.substr(target_name.size() + kTemporaryMark.size());
  pid_t pid = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0 || digits[0] == '0')
    return std::nullopt;
  return pid;
}

bool IsRunning(pid_t pid) {
  return pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH);
}

void WriteReplacing(const std::filesystem::path& target, std::string_view content,
                    void (*before_rename)(), bool flush) {
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  const std::filesystem::path temp = TemporaryFileOf(target, ::getpid());

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", temp, errno);
  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      Fail("cannot write", temp, err);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if ((flush && ::fsync(fd) != 0) || ::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    Fail("cannot flush", temp, err);
  }
  try {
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

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::string_view content,
                         void (*before_rename)()) {
  WriteReplacing(target, content, before_rename, true);
}

void WriteFileAtomicallyUnflushed(const std::filesystem::path& target, std::string_view content) {
  WriteReplacing(target, content, nullptr, false);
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

size_t RemoveStaleTemporaryFiles(const std::filesystem::path& target) {
  const std::string target_name = target.filename().string();
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  size_t removed = 0;
  for (; !ec && it != end; it.increment(ec)) {
    const auto pid = WriterOf(it->path().filename().string(), target_name);
    if (!pid || IsRunning(*pid)) continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) continue;
    std::error_code remove_ec;
    if (std::filesystem::remove(it->path(), remove_ec)) ++removed;
  }
  return removed;
}

}  // namespace engine
