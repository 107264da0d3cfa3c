#pragma once
// A read-only, fixed-size seekable stream over a byte array it shares with
// whoever made it. The array is never changed through the stream.

#include <memory>
#include <string>

#include "engine/io/seekable_stream.h"

namespace engine {

class MemoryStream : public SeekableStream {
 public:
  // Throws std::invalid_argument for a null array.
  explicit MemoryStream(std::shared_ptr<const std::string> bytes);
  explicit MemoryStream(std::string bytes);

  size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) override;
  uint64_t Seek(int64_t offset, SeekOrigin origin) override;
  uint64_t Position() const override { return position_; }
  uint64_t Length() const override { return bytes_->size(); }

  const std::shared_ptr<const std::string>& Bytes() const { return bytes_; }

 private:
  std::shared_ptr<const std::string> bytes_;
  uint64_t position_ = 0;
};

}  // namespace engine
