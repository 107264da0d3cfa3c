#pragma once
// Bytes from requests and files, made fit for one line of the development
// CDN's log: whatever a client sends cannot start a line of its own, move
// the terminal's cursor or pass for another entry.

#include <string>
#include <string_view>

namespace tools {

// Printable ASCII and well-formed UTF-8 stay as they are. Control characters
// (C0, DEL, C1), the backslash and bytes that are not well-formed UTF-8
// (overlong forms, surrogates, beyond U+10FFFF, cut short) become \xNN.
std::string EscapeForLog(std::string_view text);

}  // namespace tools
