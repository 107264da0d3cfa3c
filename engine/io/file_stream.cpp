/*
 * Reads and writes a file at a position kept in the object. The constructor checks mode and access
 * before it opens anything; afterwards Read, Write and Seek get the descriptor through Descriptor,
 * which throws once the stream is closed. Read and Write pass position_ to pread and pwrite and
 * advance it by the bytes actually moved, so the descriptor's own offset plays no part. Seek
 * changes position_ alone and leaves the file as it is.
 */
#include "engine/io/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// OpenOrCreate is not listed: with read access it may still create an empty file and open it for
// reading.
bool NeedsWrite(FileOpenMode mode) {
  return mode == FileOpenMode::CreateNew || mode == FileOpenMode::Create ||
         mode == FileOpenMode::Truncate || mode == FileOpenMode::Append;
}

int OpenFlags(FileOpenMode mode, FileAccess access) {
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read:
      flags |= O_RDONLY;
      break;
    case FileAccess::Write:
      flags |= O_WRONLY;
      break;
    case FileAccess::ReadWrite:
      flags |= O_RDWR;
      break;
  }
  switch (mode) {
    // O_EXCL makes the test for an existing file and the creation one step, so of two processes
    // only one succeeds.
    case FileOpenMode::CreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
    case FileOpenMode::Create:
      flags |= O_CREAT | O_TRUNC;
      break;
    case FileOpenMode::Open:
      break;
    case FileOpenMode::OpenOrCreate:
      flags |= O_CREAT;
      break;
    case FileOpenMode::Truncate:
      flags |= O_TRUNC;
      break;
    // O_APPEND is not set: on Linux it makes pwrite ignore the given offset, while this stream
    // writes at position_.
    case FileOpenMode::Append:
      flags |= O_CREAT;
      break;
  }
  return flags;
}

}  // namespace

FileStream::FileStream(const std::filesystem::path& path, FileOpenMode mode, FileAccess access)
    : path_(path), access_(access), append_(mode == FileOpenMode::Append) {
  // A cast can give an enum a value without a name. OpenFlags would match no case for it and leave
  // the flags at O_RDONLY, which is 0.
  if (access != FileAccess::Read && access != FileAccess::Write && access != FileAccess::ReadWrite)
    throw std::invalid_argument("unknown file access for " + path.string());
  // Append is the upper bound here, so it has to stay the last mode of the enum.
  if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > static_cast<int>(FileOpenMode::Append))
    throw std::invalid_argument("unknown open mode for " + path.string());
  if (NeedsWrite(mode) && access == FileAccess::Read)
    throw std::invalid_argument("the open mode needs write access to " + path.string());
  if (append_ && access != FileAccess::Write)
    throw std::invalid_argument("a file opened to append is write only: " + path.string());

  int fd;
  do {
    fd = ::open(path.c_str(), OpenFlags(mode, access), 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail("cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    Fail("cannot open", path, err);
  }
  // open accepts a folder for reading, so folders are refused here, after the fact.
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail("cannot open", path, EISDIR);
  }
  // Set last: a constructor that throws runs no destructor, so the failures above close fd
  // themselves.
  fd_ = fd;
  // With 100 bytes already in the file, writing starts at 100; a seek to 100 or beyond is allowed,
  // one to 99 throws.
  if (append_) position_ = append_start_ = static_cast<uint64_t>(st.st_size);
}

FileStream::FileStream(const std::filesystem::path& path, FileOpenMode mode)
    : FileStream(path, mode,
                 mode == FileOpenMode::Append ? FileAccess::Write : FileAccess::ReadWrite) {}

FileStream::~FileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int FileStream::Descriptor() const {
  if (fd_ < 0) throw std::logic_error("the file stream of " + path_.string() + " is closed");
  return fd_;
}

bool FileStream::CanRead() const {
  return fd_ >= 0 && access_ != FileAccess::Write;
}

bool FileStream::CanWrite() const {
  return fd_ >= 0 && access_ != FileAccess::Read;
}

size_t FileStream::Read(std::span<uint8_t> buffer, size_t offset, size_t count) {
  const int fd = Descriptor();
  CheckRange(buffer, offset, count);
  if (!CanRead()) throw std::logic_error("the file stream of " + path_.string() + " cannot read");
  if (count == 0) return 0;
  ssize_t got;
  do {
    got = ::pread(fd, buffer.data() + offset, count, static_cast<off_t>(position_));
  } while (got < 0 && errno == EINTR);
  if (got < 0) Fail("cannot read", path_, errno);
  // At position 90 of a 100-byte file a read of 20 gives 10 and moves to 100; the next one gives
  // 0.
  position_ += static_cast<uint64_t>(got);
  return static_cast<size_t>(got);
}

void FileStream::CheckWritable(std::span<uint8_t> buffer, size_t offset, size_t count) const {
  // Called only for its exception, so a closed stream is reported as closed and not as one without
  // write access.
  Descriptor();
  CheckRange(buffer, offset, count);
  if (!CanWrite()) throw std::logic_error("the file stream of " + path_.string() + " cannot write");
}

void FileStream::Write(std::span<uint8_t> buffer, size_t offset, size_t count) {
  CheckWritable(buffer, offset, count);
  const int fd = Descriptor();
  const uint8_t* data = buffer.data() + offset;
  size_t left = count;
  while (left > 0) {
    const ssize_t n = ::pwrite(fd, data, left, static_cast<off_t>(position_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write", path_, n < 0 ? errno : EIO);
    data += n;
    left -= static_cast<size_t>(n);
    // Advanced with each partial write, so after a failure the position is just behind the last
    // byte written.
    position_ += static_cast<uint64_t>(n);
  }
}

uint64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  Descriptor();
  // The length is asked anew at each seek, so SeekOrigin::End follows a growing file. A target
  // past the end does not extend the file; a later write there leaves a gap that reads as zeros.
  const uint64_t target = SeekTarget(position_, Length(), offset, origin);
  if (append_ && target < append_start_)
    throw std::runtime_error("a file opened to append cannot move before its old end: " +
                             path_.string());
  position_ = target;
  return position_;
}

uint64_t FileStream::Position() const {
  Descriptor();
  return position_;
}

uint64_t FileStream::Length() const {
  struct stat st {};
  if (::fstat(Descriptor(), &st) != 0) Fail("cannot inspect", path_, errno);
  return static_cast<uint64_t>(st.st_size);
}

void FileStream::Flush() {
  // EINVAL means the descriptor is of a kind that cannot be synced, which is not treated as a
  // failure.
  if (::fsync(Descriptor()) != 0 && errno != EINVAL) Fail("cannot flush", path_, errno);
}

void FileStream::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // Cleared so that a second Close or the destructor does not close the same number again, which
  // may belong to another file by then.
  fd_ = -1;
  ::close(fd);
}

}  // namespace engine
