/*
 * Splits an address into scheme, path and arguments by cutting pieces off a view of the raw text,
 * left to right. Decoding comes after splitting, piece by piece, so an escaped "&", "=" or "?"
 * stays part of its value.
 */
#include "packages/web_message.h"

#include <string_view>

namespace packages {
namespace {

// Returns -1 for a character that is no hex digit, which Decode tests before it uses the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent escapes (and "+" for a space in a query); a malformed escape
// stays as written.
std::string Decode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+' && plus_is_space) {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      // For "%2F" this gives 2 * 16 + 15 = 47, a slash.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

WebMessage WebMessage::Parse(const std::string& raw) {
  WebMessage message;
  message.rawMessage = raw;
  std::string_view rest = raw;
  // A colon ends a scheme only if no "/", "?" or "#" comes before it: "buy?t=1:2" has no scheme.
  if (const size_t colon = rest.find(':');
      colon != std::string_view::npos &&
      rest.substr(0, colon).find_first_of("/?#") == std::string_view::npos) {
    message.scheme = std::string(rest.substr(0, colon));
    rest.remove_prefix(colon + 1);
    if (rest.starts_with("//")) rest.remove_prefix(2);
  }
  // The fragment goes first, so a "?" inside it cannot start a query.
  if (const size_t hash = rest.find('#'); hash != std::string_view::npos)
    rest = rest.substr(0, hash);
  const size_t question = rest.find('?');
  message.path = Decode(rest.substr(0, question), false);
  if (question == std::string_view::npos) return message;
  std::string_view query = rest.substr(question + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      // Splits at the first "=", so "a=b=c" stores "b=c" under "a".
      message.args.insert_or_assign(
          Decode(pair.substr(0, eq), true),
          eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1), true));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return message;
}

}  // namespace packages
