/*
 * Copies ranges out of a shared string from position_, which Seek moves; the constructor refuses a
 * null pointer, so the other methods use bytes_ unchecked.
 */
#include "engine/io/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

MemoryStream::MemoryStream(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {
  if (!bytes_) throw std::invalid_argument("a memory stream needs a byte array");
}

MemoryStream::MemoryStream(std::string bytes)
    : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}

size_t MemoryStream::Read(std::span<uint8_t> buffer, size_t offset, size_t count) {
  CheckRange(buffer, offset, count);
  const uint64_t size = bytes_->size();
  // A seek may have gone past the end, where size - position_ would wrap around. Within 10 bytes
  // at position 8, a count of 5 gives 2.
  if (position_ >= size) return 0;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(count, size - position_));
  if (n > 0) std::memcpy(buffer.data() + offset, bytes_->data() + position_, n);
  position_ += n;
  return n;
}

uint64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  position_ = SeekTarget(position_, bytes_->size(), offset, origin);
  return position_;
}

}  // namespace engine
