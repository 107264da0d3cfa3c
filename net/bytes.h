#pragma once
// An immutable byte string shared between copies. Copying a Bytes copies a
// pointer, so response records can be handed around cheaply; nobody can change
// the bytes another copy sees. A default-constructed Bytes is null (absent),
// which differs from an empty byte string.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Tavik::Net {

class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::string bytes)
      : data_(std::make_shared<const std::string>(std::move(bytes))) {}
  explicit Bytes(std::string_view bytes) : Bytes(std::string(bytes)) {}
  explicit Bytes(const char* bytes) : Bytes(std::string(bytes)) {}

  bool IsNull() const { return data_ == nullptr; }
  size_t size() const { return data_ ? data_->size() : 0; }
  bool empty() const { return size() == 0; }

  // The bytes; an empty view when null.
  std::string_view View() const { return data_ ? std::string_view(*data_) : std::string_view(); }
  const char* data() const { return data_ ? data_->data() : nullptr; }

  // Whether two values share the same storage (not just equal contents).
  bool SharesStorageWith(const Bytes& other) const { return data_ == other.data_; }

  friend bool operator==(const Bytes& a, const Bytes& b) {
    return a.IsNull() == b.IsNull() && a.View() == b.View();
  }

 private:
  std::shared_ptr<const std::string> data_;
};

}  // namespace Tavik::Net
