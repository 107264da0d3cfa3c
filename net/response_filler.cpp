/*
 * Turns a finished transfer into the record handed to Lua. The header block is parsed and split
 * into response and content headers, which go into the HTTP message, while a joined copy goes into
 * the record. Fields are set in stages, so an early return leaves the later ones at their
 * defaults.
 */
#include "net/response_filler.h"

#include <charconv>
#include <optional>

#include "net/header_block.h"
#include "net/header_rules.h"

namespace Tavik::Net {

namespace {

std::optional<int64_t> ParseLength(std::string_view text) {
  text = TrimOptionalWhitespace(text);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: "12abc" stops early, "-5" is negative, and empty or
  // overflowing text sets ec; each gives no length.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// "text/html; charset=utf-8" -> "text/html".
std::string MediaTypeOf(std::string_view content_type) {
  return std::string(TrimOptionalWhitespace(content_type.substr(0, content_type.find(';'))));
}

}  // namespace

LuaResponse FillResponse(TransferOutcome outcome) {
  LuaResponse record;
  if (!outcome.completed) {
    record.rcode = ResultCode::Timeout;
    return record;
  }

  ParsedHeaderBlock block = ParseHeaderBlock(outcome.header_block);
  HeaderCollection response_headers;
  HeaderCollection content_headers;
  for (const auto& h : block.headers)
    (IsContentHeaderName(h.Key) ? content_headers : response_headers).Add(h.Key, h.Value);

  // The record's own collection: response headers first, then content headers.
  auto all = std::make_shared<HeaderCollection>();
  for (const auto* group : {&response_headers, &content_headers})
    for (const auto& entry : group->Entries())
      for (const auto& value : entry.values) all->Add(entry.name, value);

  // Read before content_headers is moved into the message below.
  const auto types = content_headers.Values("Content-Type");
  const auto lengths = content_headers.Values("Content-Length");

  record.rcode = ResultCode::Success;
  record.message = std::make_shared<const HttpResponse>(
      outcome.status_code, std::move(block.reason_phrase), std::move(response_headers),
      std::move(content_headers), outcome.body);
  record.content = outcome.body;

  // The first Content-Type line is the one that counts; an answer without a
  // media type lacks what the record needs.
  std::string media_type = types.empty() ? std::string() : MediaTypeOf(types.front());
  // A value such as "; charset=utf-8" also ends here. The message and content stay set although
  // rcode reports failure; status code, length and headers do not.
  if (media_type.empty()) {
    record.rcode = ResultCode::Timeout;
    return record;
  }
  record.contentType = std::move(media_type);

  const auto declared = lengths.empty() ? std::nullopt : ParseLength(lengths.front());
  // A readable declared length wins over the body's size; the size serves only when the header is
  // missing or malformed.
  record.contentLength = declared ? *declared : static_cast<int64_t>(outcome.body.size());
  record.statusCode = outcome.status_code;
  record.headers = std::move(all);
  return record;
}

}  // namespace Tavik::Net
