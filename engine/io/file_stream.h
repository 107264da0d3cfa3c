#pragma once
// An ordinary file stream: a file opened with an open mode and an access,
// read and written at a position of its own. Reads and writes go straight to
// the operating system, unbuffered, so a reader that seeks around a large file
// pulls only the ranges it asks for.

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/io/seekable_stream.h"

namespace engine {

enum class FileOpenMode {
  CreateNew,     // a new file; fails when one exists
  Create,        // a new file, or the existing one emptied
  Open,          // an existing file
  OpenOrCreate,  // the existing file, or a new one
  Truncate,      // an existing file, emptied
  Append,        // the existing file or a new one, positioned at its end; write only
};

enum class FileAccess { Read = 1, Write = 2, ReadWrite = 3 };

class FileStream : public SeekableStream {
 public:
  // Throws std::invalid_argument when the mode needs write access the access
  // does not give, std::runtime_error naming the path and the reason when the
  // file cannot be opened (missing, a folder, no permission, ...).
  FileStream(const std::filesystem::path& path, FileOpenMode mode, FileAccess access);
  // Read and write access; write only for Append.
  FileStream(const std::filesystem::path& path, FileOpenMode mode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // One read of the operating system: it may deliver fewer bytes than asked.
  size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) override;
  // Writes all `count` bytes from buffer[offset] onwards at the position. The
  // buffer is not const so that subclasses may transform it in place.
  virtual void Write(std::span<uint8_t> buffer, size_t offset, size_t count);

  uint64_t Seek(int64_t offset, SeekOrigin origin) override;
  uint64_t Position() const override;
  uint64_t Length() const override;

  // Data goes to the operating system at each write; Flush asks it to reach the disk.
  void Flush();
  // Closes the file; reading, writing, seeking or asking the position or
  // length afterwards throws std::logic_error. Closing twice is harmless.
  void Close();
  bool IsClosed() const { return fd_ < 0; }

  bool CanRead() const;
  bool CanWrite() const;
  const std::filesystem::path& Path() const { return path_; }

 protected:
  // What Write refuses before it touches anything: a closed stream, a stream
  // without write access, a range outside the buffer.
  void CheckWritable(std::span<uint8_t> buffer, size_t offset, size_t count) const;

 private:
  int Descriptor() const;  // throws once closed

  std::filesystem::path path_;
  FileAccess access_;
  int fd_ = -1;
  uint64_t position_ = 0;
  uint64_t append_start_ = 0;  // Append: the stream may not move before this
  bool append_ = false;
};

}  // namespace engine
