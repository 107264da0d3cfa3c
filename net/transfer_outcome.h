#pragma once
// What the transfer layer hands back for one exchange, before it becomes a
// response record: whether a whole answer arrived, and that answer as received.

#include <cstdint>
#include <string>

#include "net/bytes.h"

namespace Tavik::Net {

// Default-made: a failed exchange.
struct TransferOutcome {
  bool completed = false;  // status, headers and the whole body arrived
  int32_t status_code = 0;
  // The final answer's status line and header lines as received (earlier
  // interim and redirect answers dropped).
  std::string header_block;
  Bytes body;
};

}  // namespace Tavik::Net
