/*
 * Holds the bounds check and the seek arithmetic for stream implementations, ordered so that no
 * sum or negation overflows.
 */
#include "engine/io/seekable_stream.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

void SeekableStream::CheckRange(std::span<uint8_t> buffer, size_t offset, size_t count) {
  // Subtracts because offset + count could wrap around; the first test keeps the subtraction from
  // doing so. A buffer of 10 with offset 8 has room for 2, so a count of 3 throws.
  if (offset > buffer.size() || count > buffer.size() - offset)
    throw std::out_of_range("a read of " + std::to_string(count) + " bytes at offset " +
                            std::to_string(offset) + " does not fit a buffer of " +
                            std::to_string(buffer.size()) + " bytes");
}

uint64_t SeekableStream::SeekTarget(uint64_t position, uint64_t length, int64_t offset,
                                    SeekOrigin origin) {
  // Positions stay within the signed 64-bit range, although they are held unsigned.
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  const uint64_t base = origin == SeekOrigin::Begin     ? 0
                        : origin == SeekOrigin::Current ? position
                                                        : length;
  if (base > kMax) throw std::runtime_error("seek position out of range");
  if (offset < 0) {
    const uint64_t back = static_cast<uint64_t>(-(offset + 1)) + 1;  // no overflow at INT64_MIN
    // An offset of -3 gives back = 2 + 1 = 3: from base 10 the seek lands at 7, from base 2 it
    // throws.
    if (back > base)
      throw std::runtime_error("cannot seek " + std::to_string(back) + " bytes back from " +
                               std::to_string(base) + ": before the start of the stream");
    return base - back;
  }
  if (static_cast<uint64_t>(offset) > kMax - base)
    throw std::runtime_error("seek position out of range");
  return base + static_cast<uint64_t>(offset);
}

}  // namespace engine
