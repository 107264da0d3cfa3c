#include "net/body_buffer.h"

#include <algorithm>
#include <new>

namespace Tavik::Net {

namespace {
// A declared length is the server's word; reserve at most this much up front so
// a false declaration cannot make the client allocate gigabytes before a byte
// arrives.
constexpr int64_t kMaxUpFrontReserve = int64_t{256} << 20;
constexpr size_t kMinChunk = size_t{64} << 10;
}  // namespace

void BodyBuffer::ExpectLength(int64_t declared) {
  if (!chunks_.empty() || declared <= 0) return;
  chunks_.emplace_back();
  try {
    chunks_.back().reserve(static_cast<size_t>(std::min(declared, kMaxUpFrontReserve)));
  } catch (const std::bad_alloc&) {
    // Grow chunk by chunk instead.
  }
}

void BodyBuffer::Append(const char* data, size_t size) {
  if (size == 0) return;
  if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < size) {
    // Each new chunk is a quarter of what arrived so far: few chunks, and little
    // unused capacity (the join in Take then peaks near twice the body).
    const size_t capacity = std::max({size, kMinChunk, total_ / 4});
    if (!chunks_.empty() && chunks_.back().empty()) chunks_.pop_back();
    chunks_.emplace_back();
    chunks_.back().reserve(capacity);
  }
  chunks_.back().append(data, size);
  total_ += size;
}

std::string BodyBuffer::Take() {
  std::string whole;
  if (chunks_.size() == 1) {
    whole = std::move(chunks_.front());
  } else if (!chunks_.empty()) {
    whole.reserve(total_);
    for (auto& chunk : chunks_) {
      whole.append(chunk);
      std::string().swap(chunk);  // free as we go
    }
  }
  chunks_.clear();
  total_ = 0;
  return whole;
}

}  // namespace Tavik::Net
