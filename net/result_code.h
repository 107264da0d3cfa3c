#pragma once
// The two values a response record's rcode takes.

#include <cstdint>

namespace Tavik::Net {

struct ResultCode {
  // An HTTP answer arrived and its body was read, whatever its status code.
  static constexpr int32_t Success = 0;
  // Every failure: time-out, connection or transfer error, or an answer that
  // lacks what the record needs (a Content-Type header).
  static constexpr int32_t Timeout = -1;
};

}  // namespace Tavik::Net
