#pragma once
// Where a request's head (request line and header fields) ends, found as its
// bytes arrive, and how much of it the development CDN reads at most.

#include <cstddef>
#include <string_view>

namespace tools {

// The most a request head may hold: bytes from the request line to the empty
// line that ends the head, both included, and header fields. A larger head is
// answered with 431 and the connection closed.
struct RequestHeadLimit {
  size_t bytes;
  size_t fields;
};
inline constexpr RequestHeadLimit kRequestHeadLimit{16 * 1024, 100};

// Frames a head as the HTTP library reads it: the request line up to its
// line feed, then lines up to one that is exactly CR LF (lines ending in a
// bare line feed are fields the library skips, and count as fields here).
// A request line ending in a bare line feed is a whole head: the library
// refuses it without reading further.
class RequestHeadScanner {
 public:
  enum class State { kIncomplete, kComplete, kTooLarge };

  explicit RequestHeadScanner(RequestHeadLimit limit = kRequestHeadLimit) : limit_(limit) {}

  // Takes the next bytes of the request. Once the head is complete or too
  // large, further bytes are not looked at.
  State Feed(std::string_view bytes);
  State Current() const { return state_; }
  // kComplete: how many of the bytes fed are the head; the rest is the body
  // or the next request. kTooLarge: how many were within the limit, a prefix
  // in which the head does not end.
  size_t Length() const { return length_; }

 private:
  RequestHeadLimit limit_;
  State state_ = State::kIncomplete;
  size_t length_ = 0;
  size_t lines_ = 0;  // complete lines, the request line among them
  size_t line_length_ = 0;
  bool after_carriage_return_ = false;
};

}  // namespace tools
