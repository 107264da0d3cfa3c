/*
 * Finds a head's end byte by byte, keeping its state between calls, so a head may arrive in pieces
 * of any size.
 */
#include "tools/request_head.h"

namespace tools {

RequestHeadScanner::State RequestHeadScanner::Feed(std::string_view bytes) {
  for (const char byte : bytes) {
    if (state_ != State::kIncomplete) break;
    // Tested before counting, so a head of exactly limit_.bytes still completes.
    if (length_ == limit_.bytes) {
      state_ = State::kTooLarge;
      break;
    }
    ++length_;
    ++line_length_;
    if (byte != '\n') {
      after_carriage_return_ = byte == '\r';
      continue;
    }
    const bool empty_line = line_length_ == 2 && after_carriage_return_;
    const bool request_line_refused = lines_ == 0 && !after_carriage_return_;
    line_length_ = 0;
    after_carriage_return_ = false;
    // The library refuses a request line without CR LF at once, unread on.
    if ((lines_ > 0 && empty_line) || request_line_refused) {
      state_ = State::kComplete;
      break;
    }
    // The request line counts too: with 100 fields allowed, the 102nd non-empty line is too many.
    if (++lines_ > limit_.fields + 1) state_ = State::kTooLarge;
  }
  return state_;
}

}  // namespace tools
