#pragma once
// Collects a response body as it arrives without ever holding more than about
// twice its size. When the answer declares its length the first chunk is sized
// for it and the body is handed over without a copy; otherwise bytes go into
// a list of chunks that Take joins once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tavik::Net {

class BodyBuffer {
 public:
  // Called before the first Append with the declared length (or -1).
  void ExpectLength(int64_t declared);
  // Throws std::bad_alloc when memory runs out.
  void Append(const char* data, size_t size);
  size_t Size() const { return total_; }
  std::string Take();

 private:
  std::vector<std::string> chunks_;
  size_t total_ = 0;
};

}  // namespace Tavik::Net
