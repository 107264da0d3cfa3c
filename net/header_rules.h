#pragma once
// What the client accepts as a header: names are HTTP tokens, values carry no
// line breaks or NUL (they would split the request), and the headers that
// describe a body belong to the body, not to the request.

#include <string_view>

namespace Tavik::Net {

// Content-Type, Content-Length, Content-Encoding, ... (the body's own headers).
bool IsContentHeaderName(std::string_view name);

// Throw std::invalid_argument with a message naming the header.
void CheckHeaderName(std::string_view name);
void CheckHeaderValue(std::string_view name, std::string_view value);

// An HTTP token (method names and header names).
bool IsToken(std::string_view text);

// Without the optional whitespace HTTP allows around a header's value: spaces
// and tabs. Line ends are no part of it; the header block is split into lines
// before anything is trimmed.
std::string_view TrimOptionalWhitespace(std::string_view text);

}  // namespace Tavik::Net
