#pragma once
// The records of the CDN-information exchange: the request body the client
// sends and the answer it reads.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace boot {

// The CDN-information answer is a few hundred bytes; a longer one fails the
// exchange while it arrives (a broken or hostile service must not fill the
// memory), and the retry window comes up.
inline constexpr int64_t kMaxCdnInfoAnswerBytes = int64_t{64} << 10;

// The request body: exactly three string members, in this order.
struct ReqCtxJsonData {
  std::string open_version;  // the client version
  std::string device_id;     // PlatformInterface AndroidID
  std::string user_id;       // the preference "CurrentUserId" (0 when absent), in decimal

  // Reads the user id from the preferences and logs the device and user ids.
  ReqCtxJsonData(std::string version, std::string deviceId);

  // {"open_version":"..","device_id":"..","user_id":".."}, no whitespace.
  std::string ToJson() const;
};

// The answer. A member the JSON does not hold keeps its default.
struct RespCtxJsonData {
  int32_t rcode = 0;      // 0 or below: the version is accepted; 1 or above: update from the store
  std::string id;         // the CDN version
  std::string catalogue;  // object id of the current catalogue
  std::string statement;  // object id of its signed statement; "" when unsigned

  // Throws MalformedAnswer when the text is not a JSON object, is nested
  // deeper than engine::kMaxJsonDepth, or a member has the wrong type (rcode
  // not a 32-bit integer, id, catalogue or statement not a string).
  static RespCtxJsonData Parse(std::string_view json);
};

class MalformedAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace boot
