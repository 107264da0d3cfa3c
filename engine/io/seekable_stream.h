#pragma once
// A seekable stream of bytes, the form in which the engine takes an asset
// bundle: it seeks and reads ranges of its own choosing for as long as the
// bundle stays loaded.

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

enum class SeekOrigin { Begin, Current, End };

class SeekableStream {
 public:
  virtual ~SeekableStream() = default;

  // Reads up to `count` bytes into buffer[offset] onwards and returns how many
  // arrived: fewer than asked at the end of the data, 0 there. Bytes of
  // `buffer` outside the delivered range are left as they were. Throws
  // std::out_of_range when offset + count exceeds the buffer.
  virtual size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) = 0;

  // Moves the position and returns it. Throws std::runtime_error for a
  // position before the start; one past the end is allowed (reads give 0).
  virtual uint64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual uint64_t Position() const = 0;
  virtual uint64_t Length() const = 0;

 protected:
  // The bounds rule of Read, for implementations.
  static void CheckRange(std::span<uint8_t> buffer, size_t offset, size_t count);
  // Where a seek lands; throws for a position before the start or beyond 2^63.
  static uint64_t SeekTarget(uint64_t position, uint64_t length, int64_t offset, SeekOrigin origin);
};

}  // namespace engine
