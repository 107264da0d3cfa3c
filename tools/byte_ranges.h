#pragma once
// The part of an object that a GET with a Range field asks for. One byte
// range is served as asked; anything else a server may answer whole (another
// unit, a list of ranges, a malformed value), and the development CDN does.

#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

struct ByteRangeAnswer {
  enum class Kind {
    kWhole,          // 200 with the whole object
    kPart,           // 206 with bytes first..last (inclusive)
    kUnsatisfiable,  // 416: the range starts at or beyond the end
  };
  Kind kind = Kind::kWhole;
  uint64_t first = 0;
  uint64_t last = 0;
};

// range: the Range field value, empty when the request has none. length: the
// object's size. An empty object is always answered whole: no byte range of
// it exists to name.
ByteRangeAnswer ChooseByteRange(std::string_view range, uint64_t length);

// The Content-Range value of a 206 ("bytes 0-0/11") or a 416 ("bytes */11").
std::string ContentRangeValue(const ByteRangeAnswer& answer, uint64_t length);

}  // namespace tools
