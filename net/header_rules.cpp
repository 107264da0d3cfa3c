/*
 * Checks header names and values against HTTP's syntax, and tells whether a name is on a fixed
 * list of content headers. The functions share no state: the two checks throw
 * std::invalid_argument, the others just return their answer. ParseHeaderBlock uses only the
 * trimming, so received headers do not pass through the checks.
 */
#include "net/header_rules.h"

#include <array>
#include <stdexcept>
#include <string>

#include "net/header_collection.h"

namespace Tavik::Net {

namespace {

// Keep the count in step with the list: too few names would still compile, padded with empty ones.
constexpr std::array<std::string_view, 11> kContentHeaders = {"Allow",
                                                              "Content-Disposition",
                                                              "Content-Encoding",
                                                              "Content-Language",
                                                              "Content-Length",
                                                              "Content-Location",
                                                              "Content-MD5",
                                                              "Content-Range",
                                                              "Content-Type",
                                                              "Expires",
                                                              "Last-Modified"};

// Explicit ranges keep the locale out of it; bytes above 127 are refused whether char is signed or
// not.
bool IsTokenChar(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsContentHeaderName(std::string_view name) {
  for (auto known : kContentHeaders)
    if (HeaderNameEquals(known, name)) return true;
  return false;
}

bool IsToken(std::string_view text) {
  // The loop alone would accept an empty text.
  if (text.empty()) return false;
  for (char c : text)
    if (!IsTokenChar(c)) return false;
  return true;
}

// The result is a view into text's own characters, so it must not outlive them. For " \ta b "
// first is 2 and last is 4, which gives the three characters "a b".
std::string_view TrimOptionalWhitespace(std::string_view text) {
  constexpr std::string_view kWhitespace = " \t";
  const auto first = text.find_first_not_of(kWhitespace);
  // Blank or empty text has to leave here, as substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kWhitespace);
  return text.substr(first, last - first + 1);
}

void CheckHeaderName(std::string_view name) {
  if (!IsToken(name))
    throw std::invalid_argument("invalid header name \"" + std::string(name) + "\"");
}

// A line break would end the header early and turn the rest into a line of its own. Empty values
// pass, and name serves only the message.
void CheckHeaderValue(std::string_view name, std::string_view value) {
  for (char c : value)
    if (c == '\r' || c == '\n' || c == '\0')
      throw std::invalid_argument("header \"" + std::string(name) +
                                  "\" has a line break or NUL in its value");
}

}  // namespace Tavik::Net
