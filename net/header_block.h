#pragma once
// Reads the header block of one HTTP answer as it came off the wire: the
// status line, then "Name: value" lines, in arrival order.

#include <string>
#include <string_view>
#include <vector>

#include "net/header.h"

namespace Tavik::Net {

struct ParsedHeaderBlock {
  std::string reason_phrase;
  std::vector<Header> headers;  // arrival order, names as sent, values trimmed
};

// Lines end with CRLF or LF. Lines folded onto the next (starting with a space
// or tab) continue the previous value; lines without a name are skipped.
// Names and values lose the spaces and tabs around them; a CR that ends no
// line, or a NUL, becomes a space.
ParsedHeaderBlock ParseHeaderBlock(std::string_view block);

}  // namespace Tavik::Net
